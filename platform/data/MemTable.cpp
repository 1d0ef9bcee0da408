/*
 * Fills in the in-memory tables on top of TDataSet: field definitions are copied while closed, and
 * sort keys reach the rows only while open.
 */
#include "platform/data/MemTable.h"

#include "platform/data/DataSetInternal.h"

void TMemDataSet::EmptyTable() { RemoveAllRecords(); }

void TMemDataSet::CopyStructure(TDataSet* source) {
    if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
    FieldDefs.Clear();
    if (source->Active() || source->Fields.Count() > 0) {
        for (TField* f : source->Fields) {
            // Calculated, lookup and other non-data fields are left out; the else branch copies
            // the definitions unfiltered.
            if (f->FieldKind != fkData) continue;
            TFieldDef* d = FieldDefs.Add(f->FieldName, f->DataType(), f->Size, f->Required);
            d->Precision = f->Precision;
        }
    } else {
        FieldDefs.Assign(source->FieldDefs);
    }
}

void TRxMemoryData::SortOnFields(const std::string& fieldNames, bool caseInsensitive, bool descending) {
    if (!Active()) return;
    // MakeSortKeys takes descending before caseInsensitive, the reverse of this method's
    // parameters.
    SortNow(MakeSortKeys(fieldNames, descending, caseInsensitive));
}

void TFDMemTable::SetIndexFieldNames(const std::string& names) {
    indexFieldNames_ = names;
    // On a closed table the names are only stored; InternalOpen turns them into keys.
    if (Active()) SetSortKeys(MakeSortKeys(names, false, false), !Trim(names).empty());
}

void TFDMemTable::InternalOpen() {
    TMemDataSet::InternalOpen();
    if (!Trim(indexFieldNames_).empty()) SetSortKeys(MakeSortKeys(indexFieldNames_, false, false), true);
    else SetSortKeys({}, false);
}
