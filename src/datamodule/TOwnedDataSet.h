#pragma once

#include "platform/data/TClientDataSet.h"

#include <utility>

// A dataset a module made for its caller, released through the module (Destroy_Dataset) however
// the caller's work on it ends, unless handed over.
template <typename Module> class TOwnedDataSet {
public:
    TOwnedDataSet(Module& module, TClientDataSet* dataSet) : m_module(module), m_dataSet(dataSet) {}
    ~TOwnedDataSet() { m_module.Destroy_Dataset(m_dataSet); }
    TOwnedDataSet(const TOwnedDataSet&) = delete;
    TOwnedDataSet& operator=(const TOwnedDataSet&) = delete;

    TClientDataSet& operator*() const { return *m_dataSet; }
    TClientDataSet* operator->() const { return m_dataSet; }
    TClientDataSet* get() const { return m_dataSet; }
    // Hands the dataset over to the caller.
    TClientDataSet* release() { return std::exchange(m_dataSet, nullptr); }

private:
    Module& m_module;
    TClientDataSet* m_dataSet;
};
