#pragma once

#include "list/view/PrintJob.h"

#include <QString>
#include <QWidget>

#include <type_traits>

class QPainter;

namespace orvex {

class CPrinterSettings;

/// What a print job asks of the view whose pages it prints: the printing
/// notifications of a page view.
class PrintableView {
public:
    virtual ~PrintableView() = default;
    /// Starts the job on `painter` (active on the job's printer) for
    /// `sheet`; returns the page count.
    virtual int BeginPrinting(QPainter& painter, const PhysicalPage& sheet) = 0;
    /// Draws page `page` (1-based).
    virtual void PrintPage(int page) = 0;
    /// Ends the job; the view shows its screen settings again.
    virtual void EndPrinting() = 0;
    /// Name of the print job (the window title); may be empty.
    virtual QString DocumentName() const = 0;
    /// The page count the print dialog offers as its range, known before
    /// the job; 0 when the view does not know it.
    virtual int PagesOffered() const { return 0; }
};

/// PrintableView over a page view: any class with OnBeginPrinting,
/// OnPrintPage and OnEndPrinting as the page view declares them, so that
/// the derived view's own notifications (the footer of the inventory) take
/// part.
template <class View>
class PageViewPrinting : public PrintableView {
public:
    explicit PageViewPrinting(View& view) : view_(view) {}
    int BeginPrinting(QPainter& painter, const PhysicalPage& sheet) override
    {
        return view_.OnBeginPrinting(painter, sheet);
    }
    void PrintPage(int page) override { view_.OnPrintPage(page); }
    void EndPrinting() override { view_.OnEndPrinting(); }
    /// The pages the view shows: they break as on paper.
    int PagesOffered() const override { return view_.PageCount(); }
    QString DocumentName() const override
    {
        // The view sits inside its document window, which carries the title.
        for (const QWidget* widget = &view_; widget; widget = widget->parentWidget()) {
            if (!widget->windowTitle().isEmpty())
                return widget->windowTitle();
        }
        return QString();
    }

private:
    View& view_;
};

/// The print command's job: presets the orientation (the printer set-up's
/// choice, else the caller's), asks for the printer
/// (with or without the print dialog), prints the chosen page range page by
/// page through the view's printing notifications and gives the printer back,
/// so the preset lasts for this one job.
class CPrintJob {
public:
    /// Prints `view` on the printer of `settings`. Returns true when every
    /// page of the range was printed; false when the user cancelled, no
    /// printer could be prepared, the printer could not start or a page
    /// could not be finished (the job is then aborted). Failures of the
    /// printer are told to the user.
    static bool Print(CPrinterSettings& settings, PrintableView& view, bool showDialog, bool portrait);

    /// The same on the application's printer settings; false (and nothing
    /// printed) when the application has none or `view` is null.
    static bool Print(PrintableView* view, bool showDialog, bool portrait);
    /// The same for a page view (see PageViewPrinting).
    template <class View>
        requires(!std::is_base_of_v<PrintableView, View>)
    static bool Print(View* view, bool showDialog, bool portrait)
    {
        if (!view)
            return false;
        PageViewPrinting<View> printing(*view);
        return Print(&printing, showDialog, portrait);
    }

    /// "Der Druck konnte nicht begonnen werden." and its kin.
    static constexpr const char* kCannotStart = "Der Druck konnte nicht begonnen werden.";
    static constexpr const char* kPageFailed = "Der Druck wurde abgebrochen: eine Seite konnte nicht gedruckt werden.";

};

} // namespace orvex
