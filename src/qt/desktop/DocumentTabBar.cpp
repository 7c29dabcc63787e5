#include "qt/desktop/DocumentTabBar.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace orvex::app {

DocumentTabBar::DocumentTabBar(QMdiArea& area, QWidget* parent) : QTabBar(parent), area_(area)
{
    setDocumentMode(true);
    setExpanding(false);
    setDrawBase(true);
    setFocusPolicy(Qt::NoFocus);
    connect(&area_, &QMdiArea::subWindowActivated, this, [this] { Refresh(); });
    // A click on the tab of a minimised window brings the window back; the
    // click on the current tab changes nothing else, so this is not left
    // to currentChanged.
    connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
        if (QMdiSubWindow* window = WindowAt(index))
            ShowWindow(area_, *window);
    });
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // Only a change the user made activates a window; changes made by
        // Refresh follow the area.
        if (refreshing_)
            return;
        if (QMdiSubWindow* window = WindowAt(index))
            area_.setActiveSubWindow(window);
    });
    connect(&timer_, &QTimer::timeout, this, [this] { Refresh(); });
    timer_.start(kRefreshMs);
    Refresh();
}

void DocumentTabBar::ShowWindow(QMdiArea& area, QMdiSubWindow& window)
{
    if (window.isMinimized())
        window.showNormal();
    // The area maximises the window when the one active before was.
    area.setActiveSubWindow(&window);
}

QMdiSubWindow* DocumentTabBar::WindowAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(windows_.size()))
        return nullptr;
    return windows_[index].data();
}

void DocumentTabBar::Watch(QMdiSubWindow* window)
{
    // A window whose tab was taken down and put up again is watched once.
    static const char* const kWatched = "orvexTabBarWatched";
    if (window->property(kWatched).toBool())
        return;
    window->setProperty(kWatched, true);
    connect(window, &QWidget::windowTitleChanged, this, [this] { Refresh(); });
    connect(window, &QObject::destroyed, this, [this] { Refresh(); }, Qt::QueuedConnection);
}

void DocumentTabBar::Refresh()
{
    refreshing_ = true;
    const QList<QMdiSubWindow*> list = area_.subWindowList(QMdiArea::CreationOrder);
    std::vector<QMdiSubWindow*> open;
    for (QMdiSubWindow* window : list) {
        // A window that was closed is still listed until it is deleted.
        if (!window->isHidden())
            open.push_back(window);
    }
    // Tabs of windows that are gone, or no longer in creation order.
    std::size_t keep = 0;
    while (keep < windows_.size() && keep < open.size() && windows_[keep] == open[keep])
        ++keep;
    while (count() > static_cast<int>(keep))
        removeTab(count() - 1);
    windows_.resize(keep);
    for (std::size_t i = keep; i < open.size(); ++i) {
        windows_.emplace_back(open[i]);
        addTab(QString());
        Watch(open[i]);
    }
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const QString title = windows_[i]->windowTitle();
        if (tabText(static_cast<int>(i)) != title)
            setTabText(static_cast<int>(i), title);
    }
    QMdiSubWindow* active = area_.activeSubWindow();
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i] == active && currentIndex() != static_cast<int>(i))
            setCurrentIndex(static_cast<int>(i));
    }
    setVisible(!windows_.empty());
    refreshing_ = false;
}

} // namespace orvex::app
