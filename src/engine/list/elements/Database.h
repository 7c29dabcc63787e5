#pragma once

#include "list/elements/DatabaseSection.h"

namespace orvex {

class Notifier;

class ScriptSaveObject;

/// The data source description of a list layout: one section each for the
/// page header, the list and the page footer. Stored and loaded with the
/// layout, never evaluated by the engine.
class Database {
public:
    Database() = default;
    Database(const Database&) = default;
    Database& operator=(const Database&) = default;
    virtual ~Database() = default;

    /// Adds "HeaderDatabase", "FooterDatabase" and "ListDatabase" children of
    /// version "1.0", in this order, to `databaseNode` (the "Database" object
    /// the layout document creates) and writes each section into its child.
    void Save(ScriptSaveObject& databaseNode) const;
    /// Loads each "HeaderDatabase", "FooterDatabase" or "ListDatabase" child
    /// of `databaseNode`, in file order, into its section; other children
    /// are ignored. The first nonzero section result ends loading and is
    /// returned.
    int Load(const ScriptSaveObject& databaseNode, Notifier& notifier);

    DatabaseSection& HeaderSource() { return headerSource_; }
    const DatabaseSection& HeaderSource() const { return headerSource_; }
    DatabaseSection& ListSource() { return listSource_; }
    const DatabaseSection& ListSource() const { return listSource_; }
    DatabaseSection& FooterSource() { return footerSource_; }
    const DatabaseSection& FooterSource() const { return footerSource_; }

private:
    DatabaseSection headerSource_;
    DatabaseSection listSource_;
    DatabaseSection footerSource_;
};

} // namespace orvex
