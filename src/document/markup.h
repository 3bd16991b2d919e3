// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/document_file.h"
#include "document/save_result.h"

#include <QString>

#include <memory>

namespace orvo::document {

// An XML document with a current-position model, as every station and settings file is
// read and written: load, walk with find/into/out, edit in place, save whole.
//
// Positions: a parent element (the document itself at top level), the current element
// among that parent's children, and the current child among the current element's children.
// The document keeps the text it was loaded from (declaration, comments, line breaks,
// entities as written): only what is edited changes on save. Inside tags the writer uses one
// form: attributes in double quotes after a single space, `<X/>` for `<X />`.
class Markup final {
public:
    Markup();
    ~Markup();
    Markup(const Markup&) = delete;
    Markup& operator=(const Markup&) = delete;

    // Reads `file`, bytes that name no encoding and are not valid UTF-8 in its legacy code page
    // (DocumentFile). False for a missing or unreadable file (the document is then empty)
    // and for an ill-formed one (what could be parsed can still be walked), which includes an
    // empty file, text outside the elements, more than one top-level element, a NUL byte, bytes
    // that do not decode (they read as U+FFFD), and an encoding we cannot write back exactly
    // (UTF-32, or a declared one outside the list in text_encoding.cpp).
    bool load(const DocumentFile& file);
    // Writes the whole document atomically (temporary file, then rename), in the encoding and
    // with the byte-order mark it was loaded with, so that every byte nobody edited stays as it
    // was; a document not loaded from a file is written in the encoding its declaration names,
    // else in UTF-8 without a mark. Text set or added is written only with characters of the
    // declared encoding's own set, even where loading reads a larger one (GB18030 under GB2312
    // or GBK). A character the encoding cannot hold goes out as a
    // character reference (`&#x4E2D;`) in text and attribute values; anywhere else (a name, a
    // comment, a processing instruction, CDATA) the save fails with a message saying so and
    // writes nothing. An empty document writes an empty file.
    // A file load() did not hold exactly (a parse that stopped at a fault, so the document holds
    // only the part before it; bytes that did not decode; an encoding we cannot write back) is
    // kept with keepBackup() before the first save over it (the result's `backup` names the
    // copy, so that the writer can tell the user), and the save fails without writing if that
    // copy cannot be made. Such a document is written in UTF-8, its declaration saying
    // so. Other ill-formed files (several top-level elements, stray text) are held and saved
    // whole.
    SaveResult save(const QString& fileName) const;
    // Where a backup copy of `fileName` goes: `<name>.bak`, else `<name>.bak1`, `<name>.bak2`,
    // ..., the first name that does not exist yet, so no earlier copy is ever overwritten.
    static QString backupFileName(const QString& fileName);
    // Copies `fileName` to backupFileName(`fileName`).
    static SaveResult keepBackup(const QString& fileName);
    // Replaces the whole text, e.g. with `<?xml version="1.0" encoding="UTF-8"?>`; false when
    // the text is not well-formed (an empty text or a lone declaration is fine). The
    // encoding found on loading no longer applies, the new declaration decides, and one naming
    // an encoding we cannot write exactly is changed to UTF-8. The copy of an ill-formed
    // original is still made, as the file on disk is the same.
    bool setDoc(const QString& text);
    // The document as text, as save would write it before encoding.
    QString doc() const;

    // The next find starts at the parent's first element; the parent stays as it is.
    void resetPos();
    // Next sibling of the current element named `name` (any name when empty) becomes current.
    bool findElem(const QString& name = {});
    // Next child of the current element named `name` (any when empty) becomes current child.
    bool findChildElem(const QString& name = {});
    bool intoElem();
    bool outOfElem();

    QString tagName() const;
    QString childTagName() const;
    QString data() const;
    QString childData() const;
    bool setData(const QString& text);
    QString attrib(const QString& name) const;
    QString childAttrib(const QString& name) const;
    bool setAttrib(const QString& name, const QString& value);
    bool setChildAttrib(const QString& name, const QString& value);

    // New sibling after the current element (else at the parent's end); becomes current.
    // Written as `<name>text</name>` (`<name/>` for empty text) followed by CR LF, placed after
    // the line break that ends the current element's line; an empty parent first gets a CR LF
    // after its start tag. Nothing is indented.
    bool addElem(const QString& name, const QString& text = {});
    // New child after the current child (else at the end); becomes current child.
    bool addChildElem(const QString& name, const QString& text = {});
    // Removes the current element, and with it the line it stood on when it stood alone there;
    // its previous sibling (if any) becomes current, so the next find goes on after it.
    bool removeElem();
    bool removeChildElem();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace orvo::document
