#pragma once

#include "inventory/InventoryRow.h"
#include "inventory/MaterialImport.h"

#include <string>
#include <utility>
#include <vector>

namespace orvex::test {

/// A row of a file "/daten/NAME.txt" of 12 bytes from 1 February 2024.
inline InventoryRow Row(const std::string& name)
{
    InventoryRow row;
    row.name = name;
    row.path = "/daten/" + name + ".txt";
    row.fileType = ".txt";
    row.sizeText = "12 Byte";
    row.dateText = "01.02.2024";
    return row;
}

/// A row with every text given.
inline InventoryRow Row(std::string path, std::string name, std::string type, std::string size, std::string date,
                        std::string level = {}, std::string remark = {})
{
    InventoryRow row;
    row.path = std::move(path);
    row.name = std::move(name);
    row.fileType = std::move(type);
    row.sizeText = std::move(size);
    row.dateText = std::move(date);
    row.classification = std::move(level);
    row.remark = std::move(remark);
    return row;
}

/// A saved inventory of `rows` as reopening a material export gives it.
inline SavedInventory Record(std::vector<InventoryRow> rows, std::string label = "ARCHIV_7")
{
    SavedInventory saved;
    saved.volumeName = std::move(label);
    saved.rows = std::move(rows);
    return saved;
}

} // namespace orvex::test
