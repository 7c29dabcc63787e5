#include "qt/inventory/ClassificationDialog.h"

#include "qt/inventory/RemarkDialog.h"
#include "qt/inventory/SortableList.h"
#include "qt/inventory/DialogUnits.h"
#include "qt/inventory/WorkProgress.h"
#include "platform/Notifier.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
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

enum Column { kName = 0, kSize = 1, kDate = 2, kLevel = 3, kRemark = 4 };

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

const std::vector<std::string>& ClassificationDialog::LevelSuggestions()
{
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
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 1, 10, 13);
    painter.setPen(QColor(0, 0, 160));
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
    const DialogUnits units(*this);
    setFixedSize(units.Size(368, 180));

    auto* label = new QLabel(QStringLiteral("Geheimhaltungsgrad:"), this);
    // The label is as wide as its text needs (at least 66 units); the level
    // box begins 6 units after it and ends where the template has it.
    const int labelWidth = std::max(units.X(66), label->sizeHint().width());
    label->setGeometry(units.X(6), units.Y(6), labelWidth, std::max(units.Y(8), label->sizeHint().height()));
    const int boxLeft = std::max(units.X(78), units.X(6) + labelWidth + units.X(6));
    const int boxRight = units.X(78 + 228);

    // The box is as high as its edit field; the 66 units of the template are
    // the height of its drop-down list.
    levelBox_ = new QComboBox(this);
    levelBox_->setObjectName(QStringLiteral("level"));
    levelBox_->setEditable(true);
    levelBox_->setInsertPolicy(QComboBox::NoInsert);
    levelBox_->setGeometry(boxLeft, units.Y(6) - 2, boxRight - boxLeft, levelBox_->sizeHint().height());
    label->setBuddy(levelBox_);

    setButton_ = new QPushButton(QStringLiteral("Setzen"), this);
    setButton_->setObjectName(QStringLiteral("set"));
    setButton_->setGeometry(units.Rect(312, 6, 50, 14));
    setButton_->setAutoDefault(false);

    list_ = new SortableList(this);
    list_->setObjectName(QStringLiteral("files"));
    list_->setGeometry(units.Rect(6, 24, 354, 132));

    remarkButton_ = new QToolButton(this);
    remarkButton_->setObjectName(QStringLiteral("remark"));
    remarkButton_->setGeometry(units.Rect(6, 162, 15, 14));
    remarkButton_->setAutoRaise(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(units.Rect(258, 162, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setGeometry(units.Rect(312, 162, 50, 14));
    cancel->setAutoDefault(false);

    // 1. The remark button.
    remarkButton_->setIcon(RemarkIcon());
    remarkButton_->setToolTip(QStringLiteral("Bemerkung ändern..."));

    // 2. The five columns with their sort types; check boxes, whole rows
    //    selected, several at once.
    list_->InsertColumn(kName, QStringLiteral("Name"), Qt::AlignLeft, 200);
    list_->InsertColumn(kSize, QStringLiteral("Größe"), Qt::AlignRight, 80);
    list_->InsertColumn(kDate, QStringLiteral("Datum"), Qt::AlignLeft, 80);
    list_->InsertColumn(kLevel, QStringLiteral("GGrad"), Qt::AlignLeft, 80);
    list_->InsertColumn(kRemark, QStringLiteral("Bemerkung"), Qt::AlignLeft, 200);
    list_->SetColumnSortType(kName, ListSortType::Text);
    list_->SetColumnSortType(kSize, ListSortType::Integer);
    list_->SetColumnSortType(kDate, ListSortType::Date);
    list_->SetColumnSortType(kLevel, ListSortType::Text);
    list_->SetColumnSortType(kRemark, ListSortType::Text);
    list_->SetCheckBoxes(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setFrameShape(QFrame::Box);
    list_->setFrameShadow(QFrame::Plain);

    // 3. The suggestions; the box shows them sorted, the user may type any
    //    other level.
    for (const std::string& level : LevelSuggestions())
        levelBox_->addItem(Q(level));
    levelBox_->model()->sort(0);
    levelBox_->setCurrentIndex(-1);
    levelBox_->setEditText(QString());

    // 4. One ticked item per row.
    FillFileList();

    connect(setButton_, &QPushButton::clicked, this, [this] { OnSetLevel(); });
    connect(remarkButton_, &QToolButton::clicked, this, [this] { OnEditRemark(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditRemark(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        const std::unique_ptr<QMenu> menu = CreateContextMenu();
        menu->exec(list_->viewport()->mapToGlobal(position));
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    remarkEditor_ = [](QWidget* owner, const std::string& remark) -> std::optional<std::string> {
        RemarkDialog dialog(remark, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Remark();
    };
    levelBox_->installEventFilter(this);
    if (levelBox_->lineEdit())
        levelBox_->lineEdit()->installEventFilter(this);
    levelBox_->setFocus();
}

bool ClassificationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == levelBox_ || watched == levelBox_->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With the suggestions open, Enter picks one; the box does that.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !levelBox_->view()->isVisible()) {
            OnSetLevel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ClassificationDialog::RememberRow(const InventoryRow& row)
{
    before_.try_emplace(static_cast<std::size_t>(&row - rows_.data()), row.classification, row.remark);
}

void ClassificationDialog::reject()
{
    for (const auto& [index, values] : before_) {
        rows_[index].classification = values.first;
        rows_[index].remark = values.second;
    }
    before_.clear();
    QDialog::reject();
}

ClassificationDialog::~ClassificationDialog() = default;

void ClassificationDialog::FillFileList()
{
    // The list's items are made on the GUI thread; on a large medium that
    // takes seconds, so the windows keep being painted meanwhile and a
    // dialog says what the wait is for once it lasts.
    WorkProgress progress(parentWidget(), windowTitle(), QStringLiteral("Die Dateiliste wird aufgebaut ..."), false);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const InventoryRow& row = rows_[i];
        list_->AddItem({Q(row.name), Q(row.sizeText), Q(row.dateText), Q(row.classification), Q(row.remark)},
                       static_cast<qint64>(i), true);
        if (i % kRowsPerBeat == kRowsPerBeat - 1)
            progress.Beat();
    }
}

InventoryRow* ClassificationDialog::RowOf(const QTreeWidgetItem& item) const
{
    const qint64 index = SortableList::ItemData(item);
    if (index < 0 || index >= static_cast<qint64>(rows_.size()))
        return nullptr;
    return &rows_[static_cast<std::size_t>(index)];
}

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
    for (int i = 0; i < list_->ItemCount(); ++i) {
        QTreeWidgetItem& item = *list_->ItemAt(i);
        if (!SortableList::IsChecked(item))
            continue;
        if (InventoryRow* row = RowOf(item)) {
            RememberRow(*row);
            row->classification = level;
            item.setText(kLevel, Q(level));
        }
    }
}

void ClassificationDialog::MarkAll(bool marked)
{
    for (int i = 0; i < list_->ItemCount(); ++i)
        SortableList::SetChecked(*list_->ItemAt(i), marked);
}

void ClassificationDialog::OnEditRemark()
{
    // The item selected last: the current item, as long as it is selected.
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected())
        return;
    InventoryRow* row = RowOf(*item);
    if (!row)
        return;
    const std::optional<std::string> remark = remarkEditor_(this, row->remark);
    if (!remark)
        return;
    RememberRow(*row);
    row->remark = *remark;
    item->setText(kRemark, Q(*remark));
}

std::unique_ptr<QMenu> ClassificationDialog::CreateContextMenu()
{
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
