#pragma once

namespace orvex {

class DeviceContext;

/// The sheet of a printer (or print file) in its own device pixels: the
/// whole paper and where the printable area begins on it.
struct PhysicalPage {
    int width = 0;   ///< paper width
    int height = 0;  ///< paper height
    int offsetX = 0; ///< left edge of the printable area, from the paper's left edge
    int offsetY = 0; ///< top edge of the printable area, from the paper's top edge
};

/// The pages of one print job as the page loop (print/PageLoop.h) asks for
/// them: Begin once, PrintPage for each page of the chosen range in order,
/// End once, also when the loop stopped early. Every call draws through the
/// same printing context, which lives from Begin to End.
class PageSource {
public:
    virtual ~PageSource() = default;
    /// Starts the job for `sheet` and returns its page count (0: nothing
    /// to print).
    virtual int Begin(DeviceContext& dc, const PhysicalPage& sheet) = 0;
    /// Draws page `page` (0-based) of the running job.
    virtual void PrintPage(DeviceContext& dc, int page) = 0;
    /// Ends the job.
    virtual void End() = 0;
};

} // namespace orvex
