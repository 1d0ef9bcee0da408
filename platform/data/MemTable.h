#pragma once
// In-memory tables: RxLib's TRxMemoryData and FireDAC's TFDMemTable. Their fields come from
// FieldDefs (or from fields created by code before opening); rows live only in memory and
// are lost when the table closes.

#include <string>

#include "platform/data/DB.h"

class TMemDataSet : public TDataSet {
public:
    explicit TMemDataSet(TComponent* AOwner = nullptr) : TDataSet(AOwner) {}
    void EmptyTable();  // removes every row, keeps the table open
    // FieldDefs become the definitions of the source's data fields.
    void CopyStructure(TDataSet* source);

protected:
    void InternalOpen() override { CreateFieldsFromDefs(); }
};

class TRxMemoryData : public TMemDataSet {
public:
    explicit TRxMemoryData(TComponent* AOwner = nullptr) : TMemDataSet(AOwner) {}
    // Sorts the rows once by the fields ("A;B"); rows added later go where they are added.
    void SortOnFields(const std::string& fieldNames, bool caseInsensitive = true, bool descending = false);
};

class TFDMemTable : public TMemDataSet {
public:
    explicit TFDMemTable(TComponent* AOwner = nullptr) : TMemDataSet(AOwner) {}
    void CreateDataSet() { Open(); }
    void EmptyDataSet() { EmptyTable(); }
    // Keeps the rows ordered by the fields ("A;B", "A:D" descending, "A:N" ignoring case),
    // new and changed rows included; "" keeps them as added.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);

protected:
    void InternalOpen() override;

private:
    std::string indexFieldNames_;
};
