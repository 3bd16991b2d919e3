// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "settings/config_file.h"
#include "settings/config_theme.h"

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

using document::test::copyFixture;
using document::test::writeBytes;
using platform::CtlColor;

constexpr QSize kRays(422, 306);
constexpr QSize kStrawberry(579, 325);
const QColor kYellow(255, 255, 0);

// Sets the file's modification time an hour back, as a file that has not changed for a while.
void makeOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

class ConfigThemeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString config() const { return m_dir.filePath(u"Config.xml"_s); }

    QTemporaryDir m_dir;
};

enum class When { Always, WithSwitch, Never };

struct Row {
    int templateId;
    When when;
    QSize picture;
    const char* kinds; // the kinds painted with the picture, as digits
    bool yellow;
};

// Who is themed, with which picture, for which kinds and in which text colour, with the switch
// on, off and without a Config.xml.
TEST_F(ConfigThemeTest, AnswersEachDialogAndKindAsTheTableSays)
{
    const std::vector<Row> rows{
        {100, When::Always, kStrawberry, "123456", false},     // About
        {102, When::Never, {}, "", false},                     // main window
        {129, When::WithSwitch, kRays, "12345", true},         // Open URL
        {130, When::WithSwitch, kRays, "12345", true},         // add current station to favorites
        {131, When::WithSwitch, kRays, "12345", true},         // settings
        {132, When::WithSwitch, kRays, "12345", true},         // update
        {165, When::WithSwitch, kStrawberry, "2345", false},   // OverTime list editor
        {166, When::WithSwitch, kStrawberry, "123456", false}, // add to OverTime list
        {179, When::WithSwitch, kStrawberry, "2345", false},   // favorites editor
        {180, When::Never, {}, "", false},                     // add to favorites list
        {9001, When::Never, {}, "", false},                    // a template of nobody's
    };
    struct FileCase {
        const char* name;
        const char* fixture; // nullptr: no Config.xml
        bool switchOn;
    };
    const std::vector<FileCase> files{
        {"switch on", "dialog/theme_on.xml", true},
        {"switch off", "dialog/theme_off.xml", false},
        {"no Config.xml", nullptr, false},
        {"EnableTheme with a capital T", "config/capital_t.xml", false},
        {"two General groups, true in the second", "config/two_general.xml", true},
    };
    for (const FileCase& file : files) {
        QFile::remove(config());
        if (file.fixture != nullptr) {
            copyFixture(QString::fromUtf8(file.fixture), config());
        }
        ConfigTheme theme(config());
        for (const Row& row : rows) {
            for (int k = 0; k <= 6; ++k) {
                SCOPED_TRACE(testing::Message() << file.name << ", dialog " << row.templateId << ", kind " << k);
                const bool themed = QByteArray(row.kinds).contains(char('0' + k)) &&
                                    (row.when == When::Always || (row.when == When::WithSwitch && file.switchOn));
                const std::optional<platform::ColourAnswer> answer = theme.answer(row.templateId, CtlColor(k));
                ASSERT_EQ(answer.has_value(), themed);
                if (!themed) {
                    continue;
                }
                ASSERT_EQ(answer->background.style(), Qt::TexturePattern);
                EXPECT_EQ(answer->background.texture().deviceIndependentSize().toSize(), row.picture);
                EXPECT_EQ(answer->text, row.yellow ? std::optional(kYellow) : std::nullopt);
            }
        }
    }
}

// A change saved while dialogs are open shows at their next check, whoever wrote the file and
// however quickly after the last read.
TEST_F(ConfigThemeTest, ASwitchChangeShowsAtTheNextCheck)
{
    copyFixture(u"dialog/theme_on.xml"_s, config());
    ConfigTheme theme(config());
    const quint64 on = theme.generation();
    ASSERT_TRUE(theme.answer(131, CtlColor::Dialog));

    GeneralStates states{};
    ASSERT_TRUE(writeGeneral(config(), states));
    const quint64 off = theme.generation();
    EXPECT_GT(off, on);
    EXPECT_FALSE(theme.answer(131, CtlColor::Dialog));

    // The same size written in place, within the same tick of the file system's clock.
    writeBytes(config(), "<OrvoRadio><General><Enabletheme>true</Enabletheme></General></OrvoRadio>");
    const quint64 onAgain = theme.generation();
    EXPECT_GT(onAgain, off);
    writeBytes(config(), "<OrvoRadio><General><Enabletheme>TRUE</Enabletheme></General></OrvoRadio>");
    EXPECT_GT(theme.generation(), onAgain);
    EXPECT_FALSE(theme.answer(179, CtlColor::Dialog));

    // Another switch changed: the dialogs' colours stay as they are.
    states[static_cast<size_t>(ConfigKey::Enabletheme)] = true;
    ASSERT_TRUE(writeGeneral(config(), states));
    const quint64 themed = theme.generation();
    states[static_cast<size_t>(ConfigKey::AlwaysOnTop)] = true;
    ASSERT_TRUE(writeGeneral(config(), states));
    EXPECT_EQ(theme.generation(), themed);
    EXPECT_TRUE(theme.answer(179, CtlColor::Dialog));

    ASSERT_TRUE(QFile::remove(config()));
    EXPECT_GT(theme.generation(), themed);
    EXPECT_FALSE(theme.answer(179, CtlColor::Dialog));
    EXPECT_TRUE(theme.answer(100, CtlColor::Dialog));
}

TEST_F(ConfigThemeTest, AnUnchangedFileIsParsedOnce)
{
    copyFixture(u"dialog/theme_on.xml"_s, config());
    makeOld(config());
    ConfigTheme theme(config());
    const quint64 generation = theme.generation();
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(theme.generation(), generation);
        theme.answer(131, CtlColor(i % 7));
    }
    EXPECT_EQ(theme.parseCount(), 1);

    theme.forget();
    theme.generation();
    EXPECT_EQ(theme.parseCount(), 2);

    // Saved again with the same switch: read once more, and the colours stay.
    GeneralStates states{};
    states[static_cast<size_t>(ConfigKey::Enabletheme)] = true;
    ASSERT_TRUE(writeGeneral(config(), states));
    makeOld(config());
    EXPECT_EQ(theme.generation(), generation);
    EXPECT_EQ(theme.generation(), generation);
    EXPECT_EQ(theme.parseCount(), 3);
}

// Until its time stamp can tell a next write apart, a freshly written file is read at every
// check rather than trusted.
TEST_F(ConfigThemeTest, AJustWrittenFileIsReadAtEveryCheck)
{
    copyFixture(u"dialog/theme_on.xml"_s, config());
    ConfigTheme theme(config());
    theme.generation();
    theme.generation();
    theme.answer(131, CtlColor::Dialog);
    EXPECT_EQ(theme.parseCount(), 3);
}

// The pictures come from the resources and show what they should where the dialogs need it:
// the rays are blue all over, the strawberries red on the left half only.
TEST_F(ConfigThemeTest, PicturesAreDrawnFromTheResources)
{
    ConfigTheme theme(config());
    const QImage strawberry = theme.answer(100, CtlColor::Dialog)->background.textureImage();
    copyFixture(u"dialog/theme_on.xml"_s, config());
    const QImage rays = theme.answer(131, CtlColor::Dialog)->background.textureImage();
    ASSERT_FALSE(strawberry.isNull());
    ASSERT_FALSE(rays.isNull());

    const auto reddish = [](QColor c) { return c.red() > 170 && c.green() < 90 && c.blue() < 90; };
    const auto bluish = [](QColor c) { return c.blue() > c.red() + 30 && c.blue() > c.green(); };
    int redLeft = 0;
    int redRight = 0;
    int blueRays = 0;
    int rayPixels = 0;
    for (int y = 0; y < strawberry.height(); y += 3) {
        for (int x = 0; x < strawberry.width(); x += 3) {
            if (reddish(strawberry.pixelColor(x, y))) {
                (x < strawberry.width() / 2 ? redLeft : redRight) += 1;
            }
        }
    }
    for (int y = 0; y < rays.height(); y += 3) {
        for (int x = 0; x < rays.width(); x += 3) {
            blueRays += bluish(rays.pixelColor(x, y)) ? 1 : 0;
            ++rayPixels;
        }
    }
    EXPECT_GT(redLeft, 100);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(blueRays, rayPixels * 9 / 10);
    EXPECT_TRUE(bluish(strawberry.pixelColor(strawberry.width() - 5, strawberry.height() / 2)));
}

} // namespace
} // namespace orvo::settings
