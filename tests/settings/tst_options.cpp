/*
 * Tests how Options are loaded from and saved to a SettingsStore: the defaults on a first run, how
 * unreadable and out-of-range values fall back, the order in which values are written, and round
 * trips. It also tests conversion between Windows-style colour integers and QColor, and between
 * FontSetting and QFont. loadOptions takes a system folder and builds the default calculator path
 * from it. Each case works on its own ini file, numbered through init(), so that values QSettings
 * cached for one case never reach the next.
 */
#include "platform/filesystem.h"
#include "settings/options.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Lets FontSetting be used as a QTest data column in applyFont_data.
Q_DECLARE_METATYPE(settings::FontSetting)

using namespace settings;

namespace {

// A system folder that is never touched. The default CalcPath expected below is this string and
// the calculator name joined with nothing in between.
const QString kSystemDir = QStringLiteral("/sysdir");

// Every value away from its default, so that a value saved under the wrong name shows.
Options changedOptions() {
    // The colours 255, 65280 and 16711680 are red, green and blue in the Windows form tested by
    // colourConversion. The comma, space and "@" in CalcPath check that these characters survive a
    // save.
    Options o;
    o.QFontName = QStringLiteral("Verdana");
    o.QFontColor = 255;
    o.QFontSize = 12;
    o.QFontBold = true;
    o.QFontItalic = true;
    o.AFontName = QStringLiteral("Arial");
    o.AFontColor = 65280;
    o.AFontSize = 9;
    o.AFontBold = true;
    o.AFontItalic = false;
    o.EXPFontName = QStringLiteral("Courier New");
    o.EXPFontColor = 16711680;
    o.EXPFontSize = 14;
    o.EXPFontBold = false;
    o.EXPFontItalic = true;
    o.ShowLearnBtn = true;
    o.ShowCalcBtn = false;
    o.TimerOn = false;
    o.DefaultTime = 45;
    o.CalcPath = QStringLiteral("/opt/calc, sci/@calc");
    return o;
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Starts at 0, and init() raises it before every case, so the first case uses Palvexa1.ini.
    int fileNumber_ = 0;
    QString iniPath() const {
        return dir_.filePath(QStringLiteral("Palvexa%1.ini").arg(fileNumber_));
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }
    // A new file for every case, out of the way of what QSettings cached of the last one.
    void init() { ++fileNumber_; }

    void firstRunDefaults() {
        SettingsStore store(iniPath());
        const Options o = loadOptions(store, kSystemDir);

        Options expected;
        // A first run gives a default-constructed Options except for CalcPath, which is built from
        // the system folder.
        expected.CalcPath = kSystemDir + platform::defaultCalculatorName();
        QCOMPARE(o, expected);
        QVERIFY(!QFile::exists(iniPath())); // reading writes nothing

        // What the exam window shows on a first run.
        const struct {
            FontSetting setting;
            QColor color;
        } fonts[] = {{questionFont(o), QColor(0, 0, 0)},
                     {answersFont(o), QColor(0, 0, 0)},
                     {explanationFont(o), QColor(0, 0, 128)}};
        for (const auto& f : fonts) {
            // Each font starts from designFont, and the default settings leave it as MS Sans Serif
            // at 10 points, neither bold nor italic.
            QFont font = designFont();
            QColor color;
            applyFontSetting(font, color, f.setting);
            QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(font.pointSize(), 10);
            QVERIFY(!font.bold());
            QVERIFY(!font.italic());
            QCOMPARE(color, f.color);
        }
        QVERIFY(!o.ShowLearnBtn);
        QVERIFY(o.TimerOn);
        QCOMPARE(o.DefaultTime, 90);
    }

    void unreadableValuesTakeTheirDefaults() {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // What each value should read as: "abc" for a size gives the default 10; "abc" for
        // ShowCalcBtn gives true; "2" reads as true; "12x" gives 90, not 12, so trailing
        // characters make the whole number unreadable; "0" reads as false.
        f.write("[Options]\nQFontSize=abc\nShowCalcBtn=abc\nShowLearnBtn=2\nDefaultTime=12x\n"
                "TimerOn=0\nCalcPath=/usr/bin/xcalc\n");
        f.close();

        SettingsStore store(iniPath());
        const Options o = loadOptions(store, kSystemDir);
        QCOMPARE(o.QFontSize, 10);
        QCOMPARE(o.ShowCalcBtn, true);
        QCOMPARE(o.ShowLearnBtn, true);
        QCOMPARE(o.DefaultTime, 90);
        QCOMPARE(o.TimerOn, false);
        QCOMPARE(o.CalcPath, QStringLiteral("/usr/bin/xcalc"));
    }

    // Values no dialog could have stored read as their defaults; the edges of each range stay.
    void outOfRangeValuesTakeTheirDefaults_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("defaultTime");
        // The rows set the allowed font sizes at 1 to 512 and the allowed DefaultTime at 1 to
        // 9000. Any value outside falls back to 10 or 90, while the end values themselves are
        // kept.
        QTest::newRow("absurd sizes and time")
            << QByteArray("QFontSize=4000\nAFontSize=-3\nEXPFontSize=0\nDefaultTime=0\n") << 10
            << 90;
        QTest::newRow("past the ends") << QByteArray("QFontSize=513\nAFontSize=513\n"
                                                     "EXPFontSize=513\nDefaultTime=9001\n")
                                       << 10 << 90;
        QTest::newRow("negative time") << QByteArray("DefaultTime=-90\n") << 10 << 90;
        QTest::newRow("smallest") << QByteArray("QFontSize=1\nAFontSize=1\nEXPFontSize=1\n"
                                                "DefaultTime=1\n")
                                  << 1 << 1;
        QTest::newRow("largest") << QByteArray("QFontSize=512\nAFontSize=512\nEXPFontSize=512\n"
                                               "DefaultTime=9000\n")
                                 << 512 << 9000;
    }
    void outOfRangeValuesTakeTheirDefaults() {
        QFETCH(QByteArray, ini);
        QFETCH(int, fontSize);
        QFETCH(int, defaultTime);
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A const char* joined to a QByteArray gives a QByteArray, so the section header comes
        // first in the file.
        f.write("[Options]\n" + ini);
        f.close();

        SettingsStore store(iniPath());
        const Options o = loadOptions(store, kSystemDir);
        QCOMPARE(o.QFontSize, fontSize);
        QCOMPARE(o.AFontSize, fontSize);
        QCOMPARE(o.EXPFontSize, fontSize);
        QCOMPARE(o.DefaultTime, defaultTime);
    }

    void saveWritesAllTwentyInOrder() {
        const Options saved = changedOptions();
        QStringList written;
        {
            SettingsStore store(iniPath());
            store.setWriteObserver([&](const QString& name, const QString& value) {
                written << name + QLatin1Char('=') + value;
            });
            saveOptions(store, saved);
        }
        // Booleans are written as 1 or 0 and colours in decimal. DefaultTime comes straight after
        // QFontSize, and TimerOn comes before ShowCalcBtn.
        const QStringList expected = {
            "QFontName=Verdana",     "QFontColor=255",
            "QFontSize=12",          "DefaultTime=45",
            "QFontBold=1",           "QFontItalic=1",
            "AFontName=Arial",       "AFontColor=65280",
            "AFontSize=9",           "AFontBold=1",
            "AFontItalic=0",         "EXPFontName=Courier New",
            "EXPFontColor=16711680", "EXPFontSize=14",
            "EXPFontBold=0",         "EXPFontItalic=1",
            "ShowLearnBtn=1",        "TimerOn=0",
            "ShowCalcBtn=0",         "CalcPath=/opt/calc, sci/@calc",
        };
        QCOMPARE(written, expected);

        // Saved before the observer's store went away, read back by a new one.
        SettingsStore reread(iniPath());
        QCOMPARE(loadOptions(reread, kSystemDir), saved);
    }

    void calcPathRoundTrip_data() {
        QTest::addColumn<QString>("path");
        // A comma and a leading "@" have special meanings in QSettings ini values (lists and typed
        // values), so these rows check that both read back as plain text. An empty path must read
        // back empty, not as the default.
        QTest::newRow("comma") << QStringLiteral("/opt/calc,sci/calc");
        QTest::newRow("leading at sign") << QStringLiteral("@/opt/calc");
        QTest::newRow("windows path") << QStringLiteral("C:\\WINNT\\system32\\CALC.EXE");
        QTest::newRow("empty") << QString();
    }

    void calcPathRoundTrip() {
        QFETCH(QString, path);
        Options saved;
        saved.CalcPath = path;
        {
            SettingsStore store(iniPath());
            saveOptions(store, saved);
        }
        SettingsStore reread(iniPath());
        QCOMPARE(loadOptions(reread, kSystemDir).CalcPath, path);
    }

    void colourConversion_data() {
        QTest::addColumn<int>("windows");
        QTest::addColumn<QColor>("color");
        // The Windows form is 0x00BBGGRR, with red in the lowest byte: 0x00112233 gives red 0x33,
        // green 0x22 and blue 0x11.
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
        QTest::newRow("navy") << 8388608 << QColor(0, 0, 128);
        QTest::newRow("red") << 255 << QColor(255, 0, 0);
        QTest::newRow("green") << 65280 << QColor(0, 255, 0);
        QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
        QTest::newRow("white") << 16777215 << QColor(255, 255, 255);
        QTest::newRow("mixed") << 0x00112233 << QColor(0x33, 0x22, 0x11);
    }

    void colourConversion() {
        QFETCH(int, windows);
        QFETCH(QColor, color);
        QCOMPARE(colorFromWindows(windows), color);
        // Both directions are checked, so the conversion must be exact for every row.
        QCOMPARE(windowsFromColor(color), windows);
    }

    void applyFont_data() {
        QTest::addColumn<QFont>("start");
        QTest::addColumn<FontSetting>("setting");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");

        QFont plain = designFont();
        QFont styled = designFont();
        styled.setBold(true);
        styled.setItalic(true);

        // The rows expect that an empty name keeps the family, a size of 0 or less keeps the size,
        // and bold and italic can be turned on but never off.
        QTest::newRow("empty name keeps the face")
            << plain << FontSetting{QString(), 0, 12, false, false} << "MS Sans Serif" << 12
            << false << false;
        QTest::newRow("name replaces the face")
            << plain << FontSetting{"Arial", 0, 10, false, false} << "Arial" << 10 << false
            << false;
        QTest::newRow("styles are added") << plain << FontSetting{QString(), 0, 10, true, true}
                                          << "MS Sans Serif" << 10 << true << true;
        QTest::newRow("styles are never removed")
            << styled << FontSetting{QString(), 0, 10, false, false} << "MS Sans Serif" << 10
            << true << true;
        QTest::newRow("size that is not positive keeps the size")
            << plain << FontSetting{QString(), 0, 0, false, false} << "MS Sans Serif" << 10 << false
            << false;
    }

    void applyFont() {
        QFETCH(QFont, start);
        QFETCH(FontSetting, setting);
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);

        QFont font = start;
        // The colour starts at (1,2,3), so the check shows it is always replaced, here with the
        // colour for 0, which is black.
        QColor color(1, 2, 3);
        applyFontSetting(font, color, setting);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), size);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(color, colorFromWindows(setting.color));
    }

    void fontSettingFollowsTheFont() {
        QFont font(QStringLiteral("Verdana"), 14);
        font.setBold(true);
        font.setUnderline(true); // shown for the run, never stored
        // Navy (0,0,128) becomes 8388608. Underline has no field in FontSetting.
        const FontSetting setting = fontSettingFrom(font, QColor(0, 0, 128));
        QCOMPARE(setting, (FontSetting{"Verdana", 8388608, 14, true, false}));

        QFont again = designFont();
        QColor color;
        applyFontSetting(again, color, setting);
        // Applying the setting to designFont and reading it back gives the same setting, and no
        // underline is added.
        QCOMPARE(fontSettingFrom(again, color), setting);
        QVERIFY(!again.underline());
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
