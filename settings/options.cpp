/*
 * Converts between Options' separate fields for the question, answer and explanation fonts and the
 * FontSetting bundle. It also reads and writes the options through a SettingsStore under fixed
 * keys. Reading falls back to a default-constructed Options, and for CalcPath to a path built from
 * the Windows directory, then resets out-of-range sizes and times. The remaining functions map
 * between QFont and QColor and the stored settings, where colours are integers with red in the low
 * byte.
 */
#include "settings/options.h"

#include "platform/filesystem.h"
#include "settings/settings_store.h"

#include <QtMath>
#include <utility>

namespace settings {

FontSetting questionFont(const Options& o) {
    return {o.QFontName, o.QFontColor, o.QFontSize, o.QFontBold, o.QFontItalic};
}

FontSetting answersFont(const Options& o) {
    return {o.AFontName, o.AFontColor, o.AFontSize, o.AFontBold, o.AFontItalic};
}

FontSetting explanationFont(const Options& o) {
    return {o.EXPFontName, o.EXPFontColor, o.EXPFontSize, o.EXPFontBold, o.EXPFontItalic};
}

void setQuestionFont(Options& o, const FontSetting& f) {
    o.QFontName = f.name;
    o.QFontColor = f.color;
    o.QFontSize = f.size;
    o.QFontBold = f.bold;
    o.QFontItalic = f.italic;
}

void setAnswersFont(Options& o, const FontSetting& f) {
    o.AFontName = f.name;
    o.AFontColor = f.color;
    o.AFontSize = f.size;
    o.AFontBold = f.bold;
    o.AFontItalic = f.italic;
}

void setExplanationFont(Options& o, const FontSetting& f) {
    o.EXPFontName = f.name;
    o.EXPFontColor = f.color;
    o.EXPFontSize = f.size;
    o.EXPFontBold = f.bold;
    o.EXPFontItalic = f.italic;
}

QString defaultCalcPath(const QString& windowsDir) {
    return windowsDir + platform::defaultCalculatorName();
}

namespace {

int inRangeOr(int value, int min, int max, int defaultValue) {
    // Both bounds are inclusive; a value outside them is replaced by the default, not clamped.
    return value >= min && value <= max ? value : defaultValue;
}

} // namespace

Options loadOptions(SettingsStore& s, const QString& windowsDir) {
    // A default-constructed Options supplies every fallback, so missing keys read as the defaults.
    const Options d;
    Options o;
    o.QFontName = s.readString(QStringLiteral("QFontName"), d.QFontName);
    o.QFontColor = s.readInteger(QStringLiteral("QFontColor"), d.QFontColor);
    o.QFontSize = s.readInteger(QStringLiteral("QFontSize"), d.QFontSize);
    o.QFontBold = s.readBool(QStringLiteral("QFontBold"), d.QFontBold);
    o.QFontItalic = s.readBool(QStringLiteral("QFontItalic"), d.QFontItalic);
    o.AFontName = s.readString(QStringLiteral("AFontName"), d.AFontName);
    o.AFontColor = s.readInteger(QStringLiteral("AFontColor"), d.AFontColor);
    o.AFontSize = s.readInteger(QStringLiteral("AFontSize"), d.AFontSize);
    o.AFontBold = s.readBool(QStringLiteral("AFontBold"), d.AFontBold);
    o.AFontItalic = s.readBool(QStringLiteral("AFontItalic"), d.AFontItalic);
    o.EXPFontName = s.readString(QStringLiteral("EXPFontName"), d.EXPFontName);
    o.EXPFontColor = s.readInteger(QStringLiteral("EXPFontColor"), d.EXPFontColor);
    o.EXPFontSize = s.readInteger(QStringLiteral("EXPFontSize"), d.EXPFontSize);
    o.EXPFontBold = s.readBool(QStringLiteral("EXPFontBold"), d.EXPFontBold);
    o.EXPFontItalic = s.readBool(QStringLiteral("EXPFontItalic"), d.EXPFontItalic);
    o.ShowLearnBtn = s.readBool(QStringLiteral("ShowLearnBtn"), d.ShowLearnBtn);
    o.ShowCalcBtn = s.readBool(QStringLiteral("ShowCalcBtn"), d.ShowCalcBtn);
    o.TimerOn = s.readBool(QStringLiteral("TimerOn"), d.TimerOn);
    o.DefaultTime = s.readInteger(QStringLiteral("DefaultTime"), d.DefaultTime);
    o.CalcPath = s.readString(QStringLiteral("CalcPath"), defaultCalcPath(windowsDir));

    // A size no dialog offers (4000 points blanks the exam) or a time the Options dialog
    // refuses is damage in the store, not a choice.
    for (auto [size, fallback] :
         {std::pair{&o.QFontSize, d.QFontSize}, std::pair{&o.AFontSize, d.AFontSize},
          std::pair{&o.EXPFontSize, d.EXPFontSize}})
        *size = inRangeOr(*size, kMinFontSize, kMaxFontSize, fallback);
    // Range checks run after every read, so a stored value outside the range is replaced by its
    // default.
    o.DefaultTime = inRangeOr(o.DefaultTime, kMinDefaultTime, kMaxDefaultTime, d.DefaultTime);
    return o;
}

void saveOptions(SettingsStore& s, const Options& o) {
    // DefaultTime goes out right after the question font's size: the order the store has
    // always been written in.
    s.writeString(QStringLiteral("QFontName"), o.QFontName);
    s.writeInteger(QStringLiteral("QFontColor"), o.QFontColor);
    s.writeInteger(QStringLiteral("QFontSize"), o.QFontSize);
    s.writeInteger(QStringLiteral("DefaultTime"), o.DefaultTime);
    s.writeBool(QStringLiteral("QFontBold"), o.QFontBold);
    s.writeBool(QStringLiteral("QFontItalic"), o.QFontItalic);
    s.writeString(QStringLiteral("AFontName"), o.AFontName);
    s.writeInteger(QStringLiteral("AFontColor"), o.AFontColor);
    s.writeInteger(QStringLiteral("AFontSize"), o.AFontSize);
    s.writeBool(QStringLiteral("AFontBold"), o.AFontBold);
    s.writeBool(QStringLiteral("AFontItalic"), o.AFontItalic);
    s.writeString(QStringLiteral("EXPFontName"), o.EXPFontName);
    s.writeInteger(QStringLiteral("EXPFontColor"), o.EXPFontColor);
    s.writeInteger(QStringLiteral("EXPFontSize"), o.EXPFontSize);
    s.writeBool(QStringLiteral("EXPFontBold"), o.EXPFontBold);
    s.writeBool(QStringLiteral("EXPFontItalic"), o.EXPFontItalic);
    s.writeBool(QStringLiteral("ShowLearnBtn"), o.ShowLearnBtn);
    s.writeBool(QStringLiteral("TimerOn"), o.TimerOn);
    s.writeBool(QStringLiteral("ShowCalcBtn"), o.ShowCalcBtn);
    s.writeString(QStringLiteral("CalcPath"), o.CalcPath);
    // sync is called last, so all the values written above are flushed together.
    s.sync();
}

QFont designFont() {
    QFont font(kDesignFontFace);
    font.setPointSize(10);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

void applyFontSetting(QFont& font, QColor& color, const FontSetting& setting) {
    // An empty name keeps the font's current family.
    if (!setting.name.isEmpty())
        font.setFamily(setting.name);
    color = colorFromWindows(setting.color);
    // Qt refuses a size that is not positive with a warning; keep the current one instead.
    if (setting.size > 0)
        font.setPointSize(setting.size);
    // Bold and italic are only ever switched on here; a false setting leaves the font's current
    // weight and slant as they were.
    if (setting.bold)
        font.setBold(true);
    if (setting.italic)
        font.setItalic(true);
}

FontSetting fontSettingFrom(const QFont& font, const QColor& color) {
    FontSetting setting;
    setting.name = font.family();
    // The integer point size is preferred, then the rounded fractional one, then a pixel size
    // converted at 96 dpi: 16 px gives 16 × 72 / 96 = 12 points. If none is positive,
    // FontSetting's own default size stays.
    if (font.pointSize() > 0)
        setting.size = font.pointSize();
    else if (font.pointSizeF() > 0)
        setting.size = qRound(font.pointSizeF());
    else if (font.pixelSize() > 0)
        setting.size = qMax(1, qRound(font.pixelSize() * 72.0 / 96.0)); // at 96 dpi
    setting.color = windowsFromColor(color);
    setting.bold = font.bold();
    setting.italic = font.italic();
    return setting;
}

QColor colorFromWindows(int value) {
    const auto v = static_cast<quint32>(value);
    // The low byte is red, the next green, the third blue. Example: 0x00FF8000 gives red 0x00,
    // green 0x80 and blue 0xFF; the top byte is ignored.
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

int windowsFromColor(const QColor& color) {
    // The colour is converted to RGB first, so colours held in other specs still pack correctly;
    // alpha is dropped.
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

} // namespace settings
