// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "document/markup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {
namespace {

using test::copyFixture;
using test::FileSizeLimit;
using test::fixturePath;
using test::readBytes;
using test::writeBytes;

class MarkupFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

private:
    QTemporaryDir m_dir;
};

// ---- Loading ----

TEST_F(MarkupFile, AMissingFileLoadsAsAnEmptyDocument)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(u"<R/>"_s));
    EXPECT_FALSE(doc.load(path(u"missing.xml"_s)));
    EXPECT_EQ(doc.doc(), QString());
    EXPECT_FALSE(doc.findElem());
}

TEST_F(MarkupFile, AFolderDoesNotLoad)
{
    QDir(path({})).mkdir(u"Config.xml"_s);
    Markup doc;
    EXPECT_FALSE(doc.load(path(u"Config.xml"_s)));
    EXPECT_EQ(doc.doc(), QString());
}

TEST_F(MarkupFile, LoadTellsWellFormedFromIllFormed)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool wellFormed;
    };
    const Case cases[] = {
        {"well-formed", "<?xml version=\"1.0\"?>\r\n<R><A/></R>\r\n", true},
        {"empty file", "", false},
        {"blank file", " \r\n", false},
        {"declaration only", "<?xml version=\"1.0\"?>\r\n", false},
        {"text outside the root", "<R/>trailing words", false},
        {"two top-level elements", "<R/>\r\n<R/>", false},
        {"unclosed element", "<R><A>", false},
        {"mismatched end tag", "<R><A></B></R>", false},
        {"broken attribute", "<R a=\"1></R>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(u"f.xml"_s), c.bytes);
        Markup doc;
        EXPECT_EQ(doc.load(path(u"f.xml"_s)), c.wellFormed);
    }
}

// A reader of an ill-formed file still sees what came before the fault.
TEST_F(MarkupFile, WhatParsedOfAnIllFormedFileCanBeWalked)
{
    Markup doc;
    ASSERT_FALSE(doc.load(fixturePath(u"markup/ill_formed.xml"_s)));
    ASSERT_TRUE(doc.findElem(u"OrvoRadio"_s));
    EXPECT_EQ(doc.attrib(u"version"_s), u"Orvo Radio Favorites 2.0"_s);
    ASSERT_TRUE(doc.intoElem());
    QStringList titles;
    while (doc.findElem(u"Station"_s)) {
        titles.append(doc.attrib(u"title"_s));
    }
    EXPECT_EQ(titles, (QStringList{u"One"_s, u"Two"_s, u"Three"_s}));
}

// ---- Saving ----

TEST_F(MarkupFile, AnEmptyDocumentSavesAsAnEmptyFile)
{
    writeBytes(path(u"Config.xml"_s), "<R/>");
    Markup doc;
    ASSERT_TRUE(doc.save(path(u"Config.xml"_s)));
    EXPECT_TRUE(QFileInfo::exists(path(u"Config.xml"_s)));
    EXPECT_EQ(readBytes(path(u"Config.xml"_s)), QByteArray());

    // A file with a mark whose document became empty has no mark left to write either.
    Markup marked;
    ASSERT_TRUE(marked.load(fixturePath(u"encodings/utf8_bom.xml"_s)));
    ASSERT_TRUE(marked.setDoc({}));
    ASSERT_TRUE(marked.save(path(u"marked.xml"_s)));
    EXPECT_EQ(readBytes(path(u"marked.xml"_s)), QByteArray());
}

// The failure reaches the caller, who can tell the user, and nothing half-written is left.
// Tests run as root, whom permissions do not stop: a regular file in place of the folder and
// a folder in place of the file stop everyone.
TEST_F(MarkupFile, ASaveThatCannotWriteFailsAndLeavesNoTrace)
{
    writeBytes(path(u"not-a-folder"_s), "x");
    QDir(path({})).mkdir(u"folder.xml"_s);
    const QString targets[] = {path(u"not-a-folder/Config.xml"_s), path(u"folder.xml"_s)};
    Markup doc;
    doc.addElem(u"R"_s);
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const SaveResult result = doc.save(target);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(path(u"folder.xml"_s)).isDir());
    EXPECT_EQ(readBytes(path(u"not-a-folder"_s)), QByteArray("x"));
    EXPECT_EQ(entries(), (QStringList{u"folder.xml"_s, u"not-a-folder"_s}));
}

// A full disk in the middle of writing must not cost the user the file they had.
TEST_F(MarkupFile, AFullDiskLeavesTheOldFileWhole)
{
    const QByteArray old = "<OrvoRadio><General><AlwaysOnTop>true</AlwaysOnTop></General></OrvoRadio>";
    writeBytes(path(u"Config.xml"_s), old);
    Markup doc;
    ASSERT_TRUE(doc.load(path(u"Config.xml"_s)));
    doc.findElem();
    doc.intoElem();
    doc.addElem(u"Padding"_s, QString(4096, u'x'));
    SaveResult result;
    {
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        result = doc.save(path(u"Config.xml"_s));
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(readBytes(path(u"Config.xml"_s)), old);
    EXPECT_EQ(entries(), QStringList{u"Config.xml"_s});
}

// Root may write anywhere, so this case can only be shown to an ordinary user; the full-disk
// case above proves the same for everyone.
TEST_F(MarkupFile, AReadOnlyFolderLeavesTheOldFileWhole)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root is not held back by folder permissions";
    }
    QDir(path({})).mkdir(u"ro"_s);
    writeBytes(path(u"ro/Config.xml"_s), "<R/>");
    QFile::setPermissions(path(u"ro"_s), QFile::ReadOwner | QFile::ExeOwner);
    Markup doc;
    doc.addElem(u"New"_s);
    const SaveResult result = doc.save(path(u"ro/Config.xml"_s));
    QFile::setPermissions(path(u"ro"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result);
    EXPECT_EQ(readBytes(path(u"ro/Config.xml"_s)), QByteArray("<R/>"));
}

// ---- The copy of an ill-formed original ----

TEST_F(MarkupFile, SavingOverAnIllFormedFileKeepsTheOriginalAsBak)
{
    const QString file = copyFixture(u"markup/ill_formed.xml"_s, path(u"Favorites.xml"_s));
    const QByteArray original = readBytes(file);
    Markup doc;
    ASSERT_FALSE(doc.load(file));
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(readBytes(path(u"Favorites.xml.bak"_s)), original);
    Markup saved;
    EXPECT_TRUE(saved.load(file));

    // The copy is made once: the file is now the document's own text.
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(entries(), (QStringList{u"Favorites.xml"_s, u"Favorites.xml.bak"_s}));
}

TEST_F(MarkupFile, AnEarlierCopyIsNeverOverwritten)
{
    const QString file = copyFixture(u"markup/ill_formed.xml"_s, path(u"Config.xml"_s));
    writeBytes(path(u"Config.xml.bak"_s), "first");
    writeBytes(path(u"Config.xml.bak1"_s), "second");
    EXPECT_EQ(Markup::backupFileName(file), path(u"Config.xml.bak2"_s));
    Markup doc;
    doc.load(file);
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(readBytes(path(u"Config.xml.bak"_s)), QByteArray("first"));
    EXPECT_EQ(readBytes(path(u"Config.xml.bak1"_s)), QByteArray("second"));
    EXPECT_EQ(readBytes(path(u"Config.xml.bak2"_s)), readBytes(fixturePath(u"markup/ill_formed.xml"_s)));
}

// setDoc replaces the text, not the file on disk: the original is still kept.
TEST_F(MarkupFile, ANewTextOverAnIllFormedFileStillKeepsTheOriginal)
{
    const QString file = copyFixture(u"markup/ill_formed.xml"_s, path(u"Favorites.xml"_s));
    Markup doc;
    doc.load(file);
    doc.setDoc(u"<OrvoRadio/>"_s);
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(readBytes(path(u"Favorites.xml.bak"_s)), readBytes(fixturePath(u"markup/ill_formed.xml"_s)));
}

TEST_F(MarkupFile, NoCopyIsMadeWhenNothingCouldBeLost)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file at all
        bool saveElsewhere;
    };
    const Case cases[] = {
        {"well-formed file", "<R/>", false},
        {"missing file", {}, false},
        {"blank file", " \r\n", false},
        {"ill-formed file saved under another name", "<R><A>", true},
        // Ill-formed, yet held whole: saving writes all of it back.
        {"two top-level elements", "<R/><S/>", false},
        {"text outside the root", "<R/> words", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Config.xml"_s);
        if (!c.bytes.isEmpty()) {
            writeBytes(file, c.bytes);
        }
        Markup doc;
        doc.load(file);
        ASSERT_TRUE(doc.save(c.saveElsewhere ? dir.filePath(u"Other.xml"_s) : file));
        EXPECT_FALSE(QFileInfo::exists(file + u".bak"_s));
    }
}

// Without its copy the original would be lost, so the save does not go ahead.
TEST_F(MarkupFile, WhenTheCopyCannotBeMadeNothingIsWritten)
{
    const QString file = path(u"Config.xml"_s);
    QByteArray original = "<OrvoRadio><General><AlwaysOnTop>true</AlwaysOnTop>";
    original.append(QByteArray(4096, ' '));
    writeBytes(file, original);
    Markup doc;
    ASSERT_FALSE(doc.load(file));
    doc.setDoc(u"<R/>"_s); // small enough to be written, were the copy made
    SaveResult result;
    {
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        result = doc.save(file);
    }
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readBytes(file), original);
    EXPECT_EQ(entries(), QStringList{u"Config.xml"_s}); // no half copy either
}

} // namespace
} // namespace orvo::document
