#pragma once

#include "qt/desktop/DocumentView.h"
#include "platform/VolumeQuery.h"
#include "support/FixtureTree.h"
#include "support/qt/QtTestApplication.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

/// A view that records the commands and folders it receives.
class FakeDocumentView : public app::DocumentView {
public:
    struct Log {
        std::vector<int> commands;
        std::vector<std::string> opened;
        /// The volume label and row count of each saved inventory shown.
        std::vector<std::pair<std::string, std::size_t>> inventories;
        std::vector<bool> checksums; ///< per opened folder: whether checksums were asked for
        std::vector<QString> captions; ///< per opened folder: its window's caption while it is read
        int destroyed = 0;
    };

    FakeDocumentView(Log& log, std::vector<int> enabled, bool opens, std::string title)
        : log_(log), enabled_(std::move(enabled)), opens_(opens), title_(std::move(title)), widget_(new QWidget)
    {
    }
    ~FakeDocumentView() override { ++log_.destroyed; }

    QWidget* Widget() override { return widget_; }
    bool OnCommand(int id) override
    {
        log_.commands.push_back(id);
        return true;
    }
    bool IsCommandEnabled(int id) const override
    {
        for (int e : enabled_) {
            if (e == id)
                return true;
        }
        return false;
    }
    bool OpenMedium(const std::string& folder, bool checksums) override
    {
        log_.opened.push_back(folder);
        log_.checksums.push_back(checksums);
        log_.captions.push_back(widget_->parentWidget() ? widget_->parentWidget()->windowTitle() : QString());
        if (opens_)
            SetTitle(title_);
        return opens_;
    }
    bool OpenInventory(SavedInventory saved) override
    {
        log_.inventories.emplace_back(saved.volumeName, saved.rows.size());
        if (opens_)
            SetTitle(saved.volumeName);
        return opens_;
    }
    std::string Title() const override { return current_; }
    void SetTitleListener(std::function<void(const std::string&)> listener) override { listener_ = std::move(listener); }
    /// What a scan does when it has read the volume label.
    void SetTitle(const std::string& title)
    {
        current_ = title;
        if (listener_)
            listener_(title);
    }

private:
    Log& log_;
    std::vector<int> enabled_;
    bool opens_;
    std::string title_;
    std::string current_;
    QWidget* widget_;
    std::function<void(const std::string&)> listener_;
};

} // namespace orvex::test
