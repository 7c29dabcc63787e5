#include "qt/pageview/ListCellEdit.h"

#include "list/elements/HFElement.h"
#include "list/model/ScriptList.h"

#include <QFontMetrics>
#include <QPalette>

namespace orvex {

ListCellEdit::ListCellEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("ListCellEdit"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The control scrolls by itself to keep the cursor in view; a cell one
    // line high has no room for scroll bars, which would cover its text.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFrameShape(QFrame::Box);
    QPalette colors = palette();
    const QColor background(230, 230, 255);
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Window, background);
    setPalette(colors);
    setAutoFillBackground(true);
    hide();
    connect(this, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
}

int ListCellEdit::MinimumCellHeight() const
{
    // Letters with ascenders and descenders and the sharp s: one full line.
    const QFontMetrics metrics(font());
    const int textHeight = metrics.boundingRect(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZß")).height();
    return std::max(textHeight, metrics.height()) + 4;
}

void ListCellEdit::OpenCell(ScriptList& document, int position, int row, const QRect& rect)
{
    Close();
    document_ = &document;
    element_ = nullptr;
    position_ = position;
    row_ = row;
    QRect area = rect;
    area.setHeight(std::max(area.height(), MinimumCellHeight()));
    const PaperList& list = document.GetList();
    Open(area, QString::fromStdString(list.GetCellText(list.GetColumnAtPosition(position), row)));
}

void ListCellEdit::OpenElement(ScriptList& document, HFElement& element, const QRect& rect)
{
    Close();
    document_ = &document;
    element_ = &element;
    position_ = -1;
    row_ = -1;
    QRect area = rect;
    area.setHeight(std::max(area.height(), 16));
    Open(area, QString::fromStdString(element.GetText()));
}

void ListCellEdit::Open(const QRect& rect, const QString& text)
{
    // Filling the control is no change by the user: nothing is written back.
    loading_ = true;
    setPlainText(text);
    loading_ = false;
    // Typing continues the text rather than pushing it to the right.
    moveCursor(QTextCursor::End);
    setGeometry(rect);
    active_ = true;
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

bool ListCellEdit::Close()
{
    const bool wasActive = active_;
    active_ = false;
    hide();
    document_ = nullptr;
    element_ = nullptr;
    position_ = -1;
    row_ = -1;
    return wasActive;
}

void ListCellEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    hide();
}

void ListCellEdit::TextChanged()
{
    if (loading_ || !active_ || !document_) {
        return;
    }
    const std::string text = toPlainText().toStdString();
    if (element_) {
        element_->SetText(text);
    } else {
        PaperList& list = document_->GetList();
        list.SetCell(row_, list.GetColumnAtPosition(position_), text, 0, 0);
    }
}

} // namespace orvex
