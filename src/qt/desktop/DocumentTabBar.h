#pragma once

#include <QPointer>
#include <QTabBar>
#include <QTimer>

#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace orvex::app {

/// The tab bar over the document area: one tab per document window in the
/// order the windows were opened, labelled with the window's title, the
/// active window's tab current; a click on a tab activates its window and
/// restores it when it is minimised.
/// It follows the area's activation and the windows' titles as they change,
/// and refreshes itself on a timer for everything else.
class DocumentTabBar : public QTabBar {
public:
    /// Refresh interval of the timer.
    static constexpr int kRefreshMs = 500;

    explicit DocumentTabBar(QMdiArea& area, QWidget* parent = nullptr);

    /// Brings the tabs in step with the area's windows.
    void Refresh();
    /// The window of tab `index`, or null.
    QMdiSubWindow* WindowAt(int index) const;
    /// Brings `window` to the front of `area`, restoring it when it is
    /// minimised: what a click on its tab does.
    static void ShowWindow(QMdiArea& area, QMdiSubWindow& window);

private:
    void Watch(QMdiSubWindow* window);

    QMdiArea& area_;
    std::vector<QPointer<QMdiSubWindow>> windows_;
    QTimer timer_;
    bool refreshing_ = false;
};

} // namespace orvex::app
