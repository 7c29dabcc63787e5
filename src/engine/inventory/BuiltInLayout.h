#pragma once

#include <string_view>

namespace orvex {

/// The inventory layout shipped in data/MAT_DVInhalt.scl, built into the
/// program (script text form, UTF-8). A start directory without a layout of
/// its own shows the inventory with this one.
std::string_view BuiltInInventoryLayout();

/// The marking table shipped in data/Kennzeichnung.ini, built into the
/// program (UTF-8). A start directory without a table of its own marks the
/// pages with this one.
std::string_view BuiltInMarkingTable();

} // namespace orvex
