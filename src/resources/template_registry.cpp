// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/dialog_template.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace orvo::resources {
namespace {

// A deque keeps the addresses of earlier entries valid while more are added: dialogs hold a
// reference to their template for their whole life.
std::deque<DialogTemplate>& registered()
{
    static std::deque<DialogTemplate> templates;
    return templates;
}

} // namespace

void registerDialogTemplate(const DialogTemplate& dialog)
{
    registered().push_back(dialog);
}

const DialogTemplate& dialogTemplate(int id)
{
    const auto& extra = registered();
    const auto found = std::find_if(extra.rbegin(), extra.rend(), [id](const DialogTemplate& t) { return t.id == id; });
    if (found != extra.rend()) {
        return *found;
    }
    for (const DialogTemplate& t : builtInDialogTemplates()) {
        if (t.id == id) {
            return t;
        }
    }
    std::fprintf(stderr, "orvo: no dialog template %d\n", id);
    std::abort();
}

} // namespace orvo::resources
