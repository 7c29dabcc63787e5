#include "qt/pageview/ListCellEdit.h"

#include "list/elements/HFElement.h"
#include "list/model/ScriptList.h"

#include <QFontMetrics>
#include <QKeyEvent>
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

void ListCellEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The keypad's Enter carries the keypad modifier: it counts as none.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) {
        // A plain line feed: the cell keeps "\n", never a soft line
        // separator that the saved record would not know.
        insertPlainText(QStringLiteral("\n"));
    } else if (modifiers == Qt::NoModifier) {
        if (confirm_)
            confirm_();
        else
            hide();
    } else {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();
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
        const int column = list.GetColumnAtPosition(position_);
        list.SetCell(row_, column, text, 0, 0);
        if (cellListener_)
            cellListener_(row_, column, text);
    }
}

} // namespace orvex
