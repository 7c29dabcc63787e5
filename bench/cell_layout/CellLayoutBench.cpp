// Measures and draws inventory-like cells with the Qt device on an offscreen
// image, the way pagination and painting use the cell layout, and prints
// cells per second for each.

#include "list/elements/CellTextLayout.h"
#include "list/elements/FontCache.h"
#include "list/settings/HyphenationWords.h"
#include "list/settings/Papersettings.h"
#include "qt/device/QtDeviceContext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Sends six sample texts in turn through one CellTextLayout, first to Measure and then to Draw,
// timing each loop as a whole. Both loops share the device context, the font cache and one cell in
// which only the text changes, so the two rates compare like with like. The first argument sets
// the cells per loop.
int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin while it is constructed; a
    // platform the caller has set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    const int cells = argc > 1 ? std::atoi(argv[1]) : 100000;

    const std::vector<std::string> texts = {
        "/Projekte/Berichte/2023/Quartal 3",
        "Zusammenfassung der Ergebnisse",
        "Geheimhaltungsgrad VS-NfD",
        "Silbentrennung, Verschlusssache und Datenträgerinhalt",
        "12.345.678",
        "Bemerkung zur Einstufung:\r\nbitte Rücksprache mit der Abteilung halten",
    };
    orvex::HyphenationWords words =
        orvex::HyphenationWords::FromFile(std::string(ORVEX_BENCH_SOURCE_DIR) + "/data/Silbentrennung.txt");

    // Declared before the painter so that it is destroyed after it: a QPainter must end before its
    // image goes.
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    orvex::QtDeviceContext dc(painter);
    orvex::Papersettings settings;
    settings.SetScale(26.0, 26.0);
    orvex::FontCache fonts;
    orvex::CellTextLayout layout(settings, &words);

    orvex::CellTextLayout::Cell cell;
    cell.wordbreak = true;
    cell.columnWidth = 4000;
    cell.rowHeight = 500;

    using Clock = std::chrono::steady_clock;
    long long lines = 0;
    auto start = Clock::now();
    for (int i = 0; i < cells; ++i) {
        cell.text = texts[i % texts.size()];
        // The font lookup is inside the timed loop, so its cost counts in both rates.
        const orvex::FontPtr font = fonts.GetFont(dc, "Arial", 500, 0, settings);
        lines += static_cast<long long>(layout.Measure(dc, font, cell, 0).lines.size());
    }
    const double measureSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    start = Clock::now();
    for (int i = 0; i < cells; ++i) {
        cell.text = texts[i % texts.size()];
        const orvex::FontPtr font = fonts.GetFont(dc, "Arial", 500, 0, settings);
        // Wraps after 40 cells: i = 39 gives 780, i = 40 gives 0 again. The lowest rectangle ends
        // at 840, inside the 900 pixel image.
        const int y = (i * 20) % 800;
        layout.Draw(dc, font, cell, 0, orvex::Rect{10, y, 150, y + 60});
    }
    const double drawSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::printf("cells: %d, lines: %lld\n", cells, lines);
    // For example, 100000 cells in 0.5 s print as 200000 cells/s and 5.00 us per cell.
    std::printf("measure: %.0f cells/s (%.2f us per cell)\n", cells / measureSeconds,
                measureSeconds * 1e6 / cells);
    std::printf("draw:    %.0f cells/s (%.2f us per cell)\n", cells / drawSeconds,
                drawSeconds * 1e6 / cells);
    return 0;
}
