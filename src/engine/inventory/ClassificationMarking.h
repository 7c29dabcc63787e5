#pragma once

#include "inventory/InventoryRow.h"
#include "platform/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex {

/// The marking a printed page of classified files carries at its top and
/// bottom: the highest classification of the inventory.
///
/// Ranks: "Offen" and "Unclassified" 0; "VS-NfD" and "NATO-Restricted" 1;
/// "VS-Vertr." and "NC" 2; "Geheim" and "NS" 3, without regard to case. A
/// suffix " KRYPTO", " CCI" or " o.A.o." keeps the rank of its base level.
/// A level outside the table cannot be ranked and counts as the highest
/// rank, so that a marking never understates; an empty level is no level.
namespace classification {

/// The header value the layout's marking elements show.
inline constexpr const char* kMarkingField = "HOECHSTER_GGRAD_HD";
inline constexpr int kHighestRank = 3;

/// The rank of `level`; -1 for an empty level.
int Rank(std::string_view level);

/// The marking of a page and the colour it is printed in; no colour: the
/// layout's own.
struct PageMarking {
    std::string text;
    std::optional<Color> color;
    bool operator==(const PageMarking&) const = default;
};

/// The marking of `rows`: the distinct levels of the highest rank present,
/// the German levels before the NATO ones and unranked texts last, joined
/// by " / " (e.g. "GEHEIM – amtlich geheim gehalten / NATO SECRET CCI");
/// empty when no row carries a level of rank 1 or more.
///
/// Each level is written as the marking table `table` spells out its base
/// level (the text of a Kennzeichnung.ini: a section per level, "[VS-NfD]",
/// with TEXT, the marking, and optionally FARBE, "red,green,blue"),
/// followed by its suffix ("KRYPTO", "CCI", "o.A.o."); a level the table
/// has no text for is written as it stands, in capitals. The colour is that
/// of the first level in the marking the table gives one.
PageMarking Marking(const std::vector<InventoryRow>& rows, const std::string& table);

} // namespace classification
} // namespace orvex
