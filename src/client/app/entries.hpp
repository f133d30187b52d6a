#pragma once
// What a feature's entries base (the names a feature gives the record) reaches its feature through: the core,
// which the record hands to every base with one override. No base keeps a pointer of its own; the host of
// features is the one registry. UI thread only.

namespace vandel::app {

class Core;

class EntriesBase {
protected:
    ~EntriesBase() = default;
    // The record's core; ClientApp's one override answers for every base.
    virtual Core& entries_core() = 0;
    virtual const Core& entries_core() const = 0;
};

}  // namespace vandel::app
