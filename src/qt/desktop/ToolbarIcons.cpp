/*
 * Paints the toolbar pictures in code, pixel by pixel, on a small transparent square. A request
 * first passes a check that the command has a picture, then a fresh pixmap is painted and wrapped
 * in an icon; other commands get a null icon. The check and the painting each list the command
 * ids, and the two lists must agree. Nothing is cached, so each call paints anew.
 */
#include "qt/desktop/ToolbarIcons.h"

#include "qt/desktop/ShellCommands.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace orvex::app {

namespace {

// Side of the square in pixels. The coordinates below are written for 16 and do not scale with it.
constexpr int kSize = 16;

const QColor kOutline(48, 48, 48);
const QColor kPaper(255, 255, 255);
const QColor kFolder(230, 190, 70);
const QColor kDisk(60, 90, 170);
const QColor kRed(200, 30, 30);
const QColor kGlass(170, 210, 240);

// Leaves the outline pen and the paper brush set in the painter; callers that draw on must change
// what they need. With a one-pixel pen the frame reaches x + width, so QRect(2, 1, 10, 13) covers
// columns 2 to 12.
void Page(QPainter& p, const QRect& r)
{
    p.setPen(kOutline);
    p.setBrush(kPaper);
    p.drawRect(r);
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kGlass);
    p.drawEllipse(QRect(1, 1, 10, 10));
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 10, 14, 14);
    // Back to a thin pen for the sign. The lens spans 1 to 11, so the bars from 4 to 8 cross at
    // its centre (6, 6).
    p.setPen(QPen(kOutline, 1));
    p.drawLine(4, 6, 8, 6);
    if (plus)
        p.drawLine(6, 4, 6, 8);
}

void Draw(QPainter& p, int id)
{
    switch (id) {
    case id::kFileOpen: // an open folder over a drive
        p.setPen(kOutline);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(1, 11, 13, 3);
        p.setBrush(kFolder);
        p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(13, 4), QPoint(13, 10), QPoint(1, 10)}));
        p.setPen(QColor(40, 170, 40));
        p.drawPoint(12, 12);
        break;
    case id::kFileSaveAs: // a diskette
        p.setPen(kOutline);
        p.setBrush(kDisk);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(4, 9, 7, 5);
        break;
    case id::kSetClassification: // a page with a red stamp
        Page(p, QRect(2, 1, 10, 13));
        p.setPen(QPen(kRed, 2));
        // Page left the white brush set; without this the stamp would be a filled disc hiding the
        // page's corner.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(7, 7, 7, 7));
        p.drawLine(9, 11, 12, 11);
        break;
    case id::kFilePrint: // a printer with paper
        Page(p, QRect(4, 1, 7, 6));
        p.setPen(kOutline);
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(1, 6, 13, 6);
        p.setBrush(kPaper);
        p.drawRect(4, 10, 7, 4);
        p.setPen(QColor(40, 170, 40));
        p.drawPoint(12, 8);
        break;
    case id::kZoomWholePage: // a whole page inside a frame
        p.setPen(QPen(kOutline, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 15, 15);
        // Page sets a solid pen again, so only the outer frame is dotted.
        Page(p, QRect(4, 2, 7, 11));
        break;
    case id::kZoomPageWidth: // a page between two width arrows
        Page(p, QRect(3, 1, 9, 13));
        p.setPen(QPen(kRed, 1));
        // Runs past both edges of the page, which covers columns 3 to 12.
        p.drawLine(1, 8, 14, 8);
        p.drawLine(1, 8, 3, 6);
        p.drawLine(1, 8, 3, 10);
        p.drawLine(14, 8, 12, 6);
        p.drawLine(14, 8, 12, 10);
        break;
    case id::kZoomIn:
        Magnifier(p, true);
        break;
    case id::kZoomOut:
        Magnifier(p, false);
        break;
    default:
        break;
    }
}

// An id listed here but not drawn above would give a blank icon instead of a null one.
bool HasPicture(int id)
{
    switch (id) {
    case id::kFileOpen:
    case id::kFileSaveAs:
    case id::kSetClassification:
    case id::kFilePrint:
    case id::kZoomWholePage:
    case id::kZoomPageWidth:
    case id::kZoomIn:
    case id::kZoomOut:
        return true;
    default:
        return false;
    }
}

} // namespace

QIcon ToolbarIcon(int commandId)
{
    if (!HasPicture(commandId))
        return QIcon();
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    Draw(painter, commandId);
    // Painting must be finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace orvex::app
