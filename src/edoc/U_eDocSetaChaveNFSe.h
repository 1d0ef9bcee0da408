#pragma once
// TF_eDocSetaChaveNFSe: the verification key of a service invoice that the city hall did not
// return, typed by the user and written into the manager service's NFS-e table ("TspdNFSe",
// reached through the connection "EdocNFSe"), marking the rejected RPS as sent.

#include "platform/data/DBTables.h"
#include "src/core/C_Filter.h"

class TF_eDocSetaChaveNFSe : public TFilter {
public:
    explicit TF_eDocSetaChaveNFSe(TComponent* AOwner);
    TLabel* Label_Texto;
    TLabel* Label1;
    TEdit* edChave;
    TLabel* Label2;
    TEdit* edNFSe;
    TDatabase* Database1;

    void B_OKClick(TObject* Sender) override;
};
