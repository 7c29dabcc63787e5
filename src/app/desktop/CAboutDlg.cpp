/*
 * Draws the application icon in code and builds the About box around it. The dialog takes its
 * picture from the same icon function, so a change to the drawing shows there too.
 */
#include "app/desktop/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::app {

QIcon ApplicationIcon()
{
    // A disc with a list sheet in front of it: the inventory of a medium.
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are on a 32-unit grid; at size 48 the factor is 1.5, so the disc's
        // 24 units become 36 pixels.
        p.scale(size / 32.0, size / 32.0);
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(QColor(190, 200, 215));
        p.drawEllipse(QRectF(1, 1, 24, 24));
        p.setBrush(QColor(250, 250, 250));
        p.drawEllipse(QRectF(10, 10, 6, 6));
        // Drawn after the disc, so the sheet covers the disc's lower right part.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 12, 16, 19));
        p.setPen(QPen(QColor(60, 90, 170), 1.5));
        // Three text lines, at y = 17, 22 and 27, inside the sheet that spans 12 to 31.
        for (int y = 17; y <= 27; y += 5)
            p.drawLine(QPointF(17, y), QPointF(27, y));
        // Painting must end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kTitle));
    setObjectName(QStringLiteral("aboutDialog"));

    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(ApplicationIcon().pixmap(32, 32));
    auto* text = new QLabel(QString::fromUtf8(kText), this);
    text->setObjectName(QStringLiteral("aboutText"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Has no parent until addLayout below hands it to the dialog's layout.
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel);
    row->addSpacing(12);
    row->addWidget(text, 1);
    row->addWidget(ok, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    // 235 × 55 dialog units of the system font, about 350 × 90 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(352, 90)));
}

} // namespace orvex::app
