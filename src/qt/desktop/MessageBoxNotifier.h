#pragma once

#include "platform/Notifier.h"

class QWidget;

namespace orvex::app {

/// The notifier of the desktop application: hints in an information
/// message box with "OK", questions in a Yes/No message box with the
/// question icon and "Nein" as the default; the trace stays silent.
class MessageBoxNotifier : public Notifier {
public:
    /// `fallbackParent` owns the boxes while no other window of the
    /// application is active (may be null).
    explicit MessageBoxNotifier(QWidget* fallbackParent = nullptr) : fallbackParent_(fallbackParent) {}

    void SetFallbackParent(QWidget* parent) { fallbackParent_ = parent; }

    void Inform(const std::string& text) override;
    bool Ask(const std::string& text) override;
    void Trace(int, const std::string&) override {}

private:
    QWidget* Parent() const;

    QWidget* fallbackParent_;
};

} // namespace orvex::app
