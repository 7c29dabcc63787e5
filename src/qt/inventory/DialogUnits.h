#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QWidget>

namespace orvex {

/// Converts dialog units into pixels for the font of a dialog: a horizontal
/// unit is a quarter of the font's average character width, a vertical unit
/// an eighth of its height, so a dialog keeps its proportions with any font.
class DialogUnits {
public:
    explicit DialogUnits(const QWidget& dialog)
    {
        const QFontMetrics metrics(dialog.font());
        // The average over the Latin letters, as dialog templates measure it.
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        baseX_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
        baseY_ = metrics.height();
        if (baseX_ <= 0)
            baseX_ = 6;
        if (baseY_ <= 0)
            baseY_ = 13;
    }

    int X(int units) const { return (units * baseX_ + 2) / 4; }
    int Y(int units) const { return (units * baseY_ + 4) / 8; }
    QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }
    QSize Size(int width, int height) const { return QSize(X(width), Y(height)); }

private:
    int baseX_ = 6;
    int baseY_ = 13;
};

} // namespace orvex
