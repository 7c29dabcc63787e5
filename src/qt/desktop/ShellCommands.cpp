/*
 * Keeps the German menu, status-bar and tooltip texts of the commands in one constant table and
 * finds them by command id. The lookup hands out a reference either into that table or to one
 * shared empty entry. Both last until the program ends, so callers have nothing to free and need
 * no null check.
 */
#include "qt/desktop/ShellCommands.h"

#include <array>

namespace orvex::app {

namespace {

// The string table of the commands: status text before "\n", tooltip after.
// The save command's status text says "unter einem neuen Namen".
const std::array kTexts = {
    CommandText{id::kFileNew, "", "Erstellt ein neues Dokument.", "Neu"},
    CommandText{id::kFileOpen, "Laufwerk ö&ffnen...\tStrg+O", "Liest ein Laufwerk oder Ordner ein.",
                "Laufwerk öffnen"},
    CommandText{id::kFileOpenInventory, "&Inventar öffnen...",
                "Öffnet ein gespeichertes Inventar (Materialexport .ome) zum Weiterbearbeiten und Drucken.",
                "Inventar öffnen"},
    CommandText{id::kFileCompareInventory, "Mit Inventar &vergleichen...",
                "Vergleicht den geöffneten Datenträger mit seinem gespeicherten Inventar.",
                "Mit Inventar vergleichen"},
    CommandText{id::kFileClose, "Sc&hließen", "Schließt das aktive Dokument.", "Schließen"},
    CommandText{id::kFileSaveAs, "&Speichern...\tStrg+S", "Speichert das aktive Dokument unter einem neuen Namen.",
                "Speichern unter"},
    CommandText{id::kFileSaveLayoutAs, "Listen&layout speichern unter...",
                "Speichert das Aussehen der Liste (Spalten, Kopf- und Fußzeile) als Listenlayout.",
                "Listenlayout speichern unter"},
    CommandText{id::kFilePrintSetup, "Dru&ckereinrichtung...", "Ändert den Drucker und die Druckoptionen.",
                "Druckereinrichtung"},
    CommandText{id::kFilePrint, "&Drucken...\tStrg+P", "Druckt das aktive Dokument.", "Drucken"},
    CommandText{id::kSetClassification, "Geheimhaltungsgrad...", "Ändert den Geheimhaltungsgrad",
                "Geheimhaltungsgrad setzen"},
    CommandText{id::kZoomWholePage, "", "Ganze Seite zoomen.", "Ganze Seite zoomen"},
    CommandText{id::kZoomPageWidth, "", "Zoomt die Seite auf die Breite des Fensters.", "Zoom auf Seitenbreite"},
    CommandText{id::kZoomIn, "", "Vergrößern", "Vergrößern"},
    CommandText{id::kZoomOut, "", "Verkleinern", "Verkleinern"},
    CommandText{id::kWindowCascade, "Ü&berlappend", "Ordnet die Fenster überlappend an.", "Überlappend"},
    CommandText{id::kWindowTile, "&Nebeneinander", "Ordnet die Fenster nebeneinander an.", "Nebeneinander"},
    CommandText{id::kWindowArrange, "&Symbole anordnen", "Ordnet die Symbole am unteren Fensterrand an.",
                "Symbole anordnen"},
    CommandText{id::kAppAbout, "&Info über Orvex - Tallimar...",
                "Zeigt Programm-Informationen, Versionsnummer und Copyright an.", "Info"},
    CommandText{id::kAppExit, "&Beenden", "Beendet die Anwendung. Nicht gespeicherte Bestandsverzeichnisse gehen verloren.",
                "Beenden"},
    CommandText{id::kViewToolbar, "&Symbolleiste", "Blendet die Symbolleiste ein oder aus.", "Symbolleiste"},
    CommandText{id::kViewStatusBar, "Status&leiste", "Blendet die Statusleiste ein oder aus.", "Statusleiste"},
};

} // namespace

// An empty menu text does not mean that the command is unknown: kFileNew and the four zoom
// commands have a status text and a tooltip but no menu text. For kFileOpen the search passes the
// kFileNew row and returns the second one, with "Laufwerk öffnen" as its tooltip.
const CommandText& CommandTextOf(int id)
{
    // The rows need no particular order. If an id stood in two rows, the first would win.
    for (const CommandText& text : kTexts) {
        if (text.id == id)
            return text;
    }
    // Takes its values from the defaults in CommandText: id 0 and three empty strings, not null
    // pointers. Being static, it outlives the call, so the reference returned stays valid.
    static const CommandText none;
    return none;
}

} // namespace orvex::app
