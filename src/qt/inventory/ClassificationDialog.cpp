/*
 * Builds a resizable dialog that edits classification levels and remarks straight in the caller's
 * rows, shown through a FileListModel in a sortable list. The "Setzen" button, or Enter in the
 * level box, writes one level to the ticked records; the remark button, a double click or the
 * context menu edits the current record's remark. Both paths call RememberRow before they write,
 * so before_ holds the old values that reject() puts back and Changed() compares against. Its keys
 * are indices into the rows, so the caller must not reorder or shrink them while the dialog is
 * open.
 */
#include "qt/inventory/ClassificationDialog.h"

#include "qt/inventory/RemarkDialog.h"
#include "qt/inventory/FileListModel.h"
#include "qt/inventory/SortableList.h"
#include "qt/inventory/DialogUnits.h"
#include "platform/Notifier.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace orvex {

namespace {

// The bytes are read as UTF-8, so the strings passed in must be UTF-8.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

const std::vector<std::string>& ClassificationDialog::LevelSuggestions()
{
    // Built once on the first call and kept until the program ends, so callers may hold the
    // reference.
    static const std::vector<std::string> suggestions = {
        "VS-Vertr.",      "Geheim",         "NC",           "NS",
        "VS-Vertr. KRYPTO", "Geheim KRYPTO", "NC CCI",       "NS CCI",
        "VS-Vertr. o.A.o.", "Geheim o.A.o.", "Offen",        "Unclassified",
        "VS-NfD",         "VS-NfD KRYPTO",  "NATO-Restricted", "NATO-Restricted CCI",
    };
    return suggestions;
}

QIcon ClassificationDialog::RemarkIcon()
{
    // A sheet with lines of text and a pencil across it: "edit the remark".
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content; without this fill the area around the sheet would show
    // garbage instead of being transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Smoothing stays off for the sheet and its text lines, which lie on whole pixels and would
    // blur; it goes on again for the slanted pencil.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 10, 13);
    painter.setPen(QColor(0, 0, 160));
    // Gives three lines, at y = 4, 7 and 10, all inside the sheet.
    for (int y = 4; y <= 11; y += 3)
        painter.drawLine(3, y, 9, y);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath pencil;
    pencil.moveTo(14.5, 4.5);
    pencil.lineTo(15.5, 5.5);
    pencil.lineTo(9.0, 12.0);
    pencil.lineTo(7.0, 13.0);
    pencil.lineTo(8.0, 11.0);
    pencil.closeSubpath();
    painter.setPen(QColor(96, 48, 0));
    painter.setBrush(QColor(240, 176, 32));
    painter.drawPath(pencil);
    return QIcon(pixmap);
}

ClassificationDialog::ClassificationDialog(std::vector<InventoryRow>& rows, Notifier& notifier, QWidget* parent)
    : QDialog(parent), rows_(rows), notifier_(notifier)
{
    setWindowTitle(QStringLiteral("Geheimhaltungsgrad setzen"));
    // A dialog that can be resized and maximised: the list grows with it.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    const DialogUnits units(*this);

    auto* label = new QLabel(QStringLiteral("Geheimhaltungsgrad:"), this);
    levelBox_ = new QComboBox(this);
    levelBox_->setObjectName(QStringLiteral("level"));
    levelBox_->setEditable(true);
    // Without this, Enter would add each typed level to the suggestions.
    levelBox_->setInsertPolicy(QComboBox::NoInsert);
    // The longest suggestion shows whole in the box.
    levelBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(levelBox_);

    setButton_ = new QPushButton(QStringLiteral("Setzen"), this);
    setButton_->setObjectName(QStringLiteral("set"));
    // Push buttons in a dialog are auto-default, so one with the focus would take Enter over from
    // "OK". Switching that off here and on "Abbrechen" leaves "OK" as the default button.
    setButton_->setAutoDefault(false);

    files_ = new FileListModel(rows_, this);
    list_ = new SortableList(this);
    list_->setObjectName(QStringLiteral("files"));
    list_->SetRows(files_);
    list_->setFrameShape(QFrame::Box);
    list_->setFrameShadow(QFrame::Plain);

    remarkButton_ = new QToolButton(this);
    remarkButton_->setObjectName(QStringLiteral("remark"));
    remarkButton_->setAutoRaise(true);
    remarkButton_->setIcon(RemarkIcon());
    remarkButton_->setToolTip(QStringLiteral("Bemerkung ändern..."));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(levelBox_, 1);
    top->addWidget(setButton_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(remarkButton_);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(units.X(6), units.Y(6), units.X(6), units.Y(4));
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);

    // The columns' widths: the texts they usually hold, the remark the rest.
    const QFontMetrics metrics = list_->fontMetrics();
    // The order must match the model's columns. A column added to the model without a width here
    // would get width 0.
    const int widths[FileListModel::kColumnCount] = {
        metrics.horizontalAdvance(QStringLiteral("Bericht_2024_final.docx")) + 30,
        metrics.horizontalAdvance(QStringLiteral("/Projekte/2024/Berichte/Quartal")),
        metrics.horizontalAdvance(QStringLiteral("1023.00 MB")) + 24,
        metrics.horizontalAdvance(QStringLiteral("28.02.2024")) + 24,
        metrics.horizontalAdvance(QStringLiteral("NATO-Restricted CCI")) + 24,
        metrics.horizontalAdvance(QStringLiteral("Bemerkung")) + 24,
    };
    for (int column = 0; column < FileListModel::kColumnCount; ++column)
        list_->setColumnWidth(column, widths[column]);

    // The suggestions; the box shows them sorted, the user may type any
    // other level.
    for (const std::string& level : LevelSuggestions())
        levelBox_->addItem(Q(level));
    // Sorting has to follow the adding. The first item added to an empty box becomes the current
    // one, so the selection and the text are then cleared, and OnSetLevel finds an empty level
    // until the user picks or types one.
    levelBox_->model()->sort(0);
    levelBox_->setCurrentIndex(-1);
    levelBox_->setEditText(QString());

    // With a base of 6 by 13 pixels this is 552 by 293: (368 * 6 + 2) / 4 and (180 * 13 + 4) / 8.
    setMinimumSize(units.Size(368, 180));
    const QSize remembered = RememberedSize();
    // Must come after the column widths and the minimum size, since DefaultSize() reads both. A
    // remembered size is raised to the minimum, which may have grown with a larger font.
    resize(remembered.isValid() ? remembered.expandedTo(minimumSize()) : DefaultSize());

    connect(setButton_, &QPushButton::clicked, this, [this] { OnSetLevel(); });
    connect(remarkButton_, &QToolButton::clicked, this, [this] { OnEditRemark(); });
    connect(list_, &QAbstractItemView::doubleClicked, this, [this] { OnEditRemark(); });
    // The signal below is sent only under this policy. Its position is relative to the viewport,
    // not to the list's frame, hence the mapping through viewport().
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const std::unique_ptr<QMenu> menu = CreateContextMenu();
        menu->exec(list_->viewport()->mapToGlobal(position));
    });
    // "OK" has nothing left to write, because the rows already hold the new values.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The default editor, which SetRemarkEditor can replace. nullopt means cancelled, while an
    // empty string is a valid result that clears the remark.
    remarkEditor_ = [](QWidget* owner, const std::string& remark) -> std::optional<std::string> {
        RemarkDialog dialog(remark, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Remark();
    };
    // Both the box and its inner line edit are watched, so Enter is caught whichever of them
    // receives the key.
    levelBox_->installEventFilter(this);
    if (levelBox_->lineEdit())
        levelBox_->lineEdit()->installEventFilter(this);
    levelBox_->setFocus();
}

QSize& ClassificationDialog::RememberedSize()
{
    // One size shared by every dialog of this process. It starts out invalid, which the
    // constructor takes as nothing remembered.
    static QSize size;
    return size;
}

QSize ClassificationDialog::DefaultSize() const
{
    // Wide enough for every column, no wider than most screens.
    int width = 2 * DialogUnits(*this).X(6) + list_->frameWidth() * 2 + 20;
    for (int column = 0; column < FileListModel::kColumnCount; ++column)
        width += list_->columnWidth(column);
    // The cap comes first and the minimum last, so a minimum above 1200 pixels wins over the cap.
    return QSize(std::min(width, 1200), DialogUnits(*this).Y(260)).expandedTo(minimumSize());
}

void ClassificationDialog::done(int result)
{
    // Both accept() and reject() end here, so either way of closing stores the size. For a
    // maximised dialog the size before maximising is kept; otherwise the next one would open
    // screen-sized without being maximised.
    RememberedSize() = isMaximized() ? normalGeometry().size() : size();
    QDialog::done(result);
}

bool ClassificationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == levelBox_ || watched == levelBox_->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With the suggestions open, Enter picks one; the box does that.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !levelBox_->view()->isVisible()) {
            OnSetLevel();
            // Consumes the key; passed on, it would reach the dialog and press "OK".
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ClassificationDialog::RememberRow(std::size_t record)
{
    // try_emplace leaves an existing entry alone, so the first values stay. A level going from
    // "NC" to "Geheim" to "Offen" keeps "NC" here.
    before_.try_emplace(record, rows_[record].classification, rows_[record].remark);
}

bool ClassificationDialog::Changed() const
{
    // Looks only at remembered rows, not the whole inventory. A row set back to its old level and
    // remark counts as unchanged.
    return std::any_of(before_.begin(), before_.end(), [this](const auto& entry) {
        const InventoryRow& row = rows_[entry.first];
        return row.classification != entry.second.first || row.remark != entry.second.second;
    });
}

void ClassificationDialog::reject()
{
    for (const auto& [index, values] : before_) {
        rows_[index].classification = values.first;
        rows_[index].remark = values.second;
    }
    // With the entries gone, Changed() returns false after a cancel.
    before_.clear();
    files_->RowsChanged();
    QDialog::reject();
}

ClassificationDialog::~ClassificationDialog() = default;

void ClassificationDialog::OnSetLevel()
{
    const std::string level = levelBox_->currentText().toStdString();
    if (level.empty()) {
        notifier_.Inform("Bitte wählen Sie einen Geheimhaltungsgrad aus.");
        levelBox_->setFocus();
        return;
    }
    if (!notifier_.Ask("Möchten Sie alle markierten Dateien auf den Geheimhaltungsgrad '" + level
                       + "' setzen?"))
        return;
    // One pass over the ticked records and one change of the view, however
    // many files there are.
    for (std::size_t record : files_->CheckedRecords()) {
        // Has to run before the assignment, or the new level would be remembered as the old one.
        RememberRow(record);
        rows_[record].classification = level;
    }
    files_->RowsChanged();
}

void ClassificationDialog::MarkAll(bool marked)
{
    files_->SetAllChecked(marked);
}

void ClassificationDialog::OnEditRemark()
{
    // The row selected last: the current row, as long as it is selected.
    const QModelIndex current = list_->currentIndex();
    // The current row can be unselected, for example after a Ctrl+click on it, so being current is
    // not enough.
    if (!current.isValid() || !list_->selectionModel()->isSelected(current))
        return;
    // The list can be sorted, so a row's position in it is not its index in rows_.
    const std::size_t record = files_->RecordAt(current.row());
    const std::optional<std::string> remark = remarkEditor_(this, rows_[record].remark);
    if (!remark)
        return;
    // Comes after the editor, so a cancelled edit leaves no entry in before_.
    RememberRow(record);
    rows_[record].remark = *remark;
    files_->RecordChanged(record);
}

std::unique_ptr<QMenu> ClassificationDialog::CreateContextMenu()
{
    // The caller owns the menu. Deleting it removes it from the dialog's children, so it is not
    // freed twice, but it must be released before the dialog is destroyed.
    auto menu = std::make_unique<QMenu>(this);
    QAction* markAll = menu->addAction(QStringLiteral("Alle markieren"), this, [this] { MarkAll(true); });
    markAll->setData(kIdMarkAll);
    QAction* unmarkAll = menu->addAction(QStringLiteral("Alle entmarkieren"), this, [this] { MarkAll(false); });
    unmarkAll->setData(kIdUnmarkAll);
    menu->addSeparator();
    QAction* edit = menu->addAction(QStringLiteral("Bemerkung bearbeiten..."), this, [this] { OnEditRemark(); });
    edit->setData(kIdEditRemark);
    return menu;
}

} // namespace orvex
