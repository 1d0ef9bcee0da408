#pragma once
// The field link every data-aware control and editor binds through.

#include <string>

#include "platform/data/DB.h"
#include "platform/rtl/SysUtils.h"

// A change of one field reaches every control on the data source. The link's field is the one
// its name finds (FindField compares names as SameText does), so a field of another name can
// never be it: that is told from the names alone, without looking the field up for each control.
class TControlFieldLink : public TFieldDataLink {
protected:
    void RecordChanged(TField* field) override {
        if (field && !SameText(field->FieldName, FieldName)) return;
        TFieldDataLink::RecordChanged(field);
    }
};
