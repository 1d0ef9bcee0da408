#pragma once
// TF_eDocObservacao: one observation text written to every document selected in the calling
// e-document manager (inbound invoices "ne", CT-e "ct", outbound invoices otherwise), all in
// one transaction.

#include <string>

#include "platform/ui/DBCtrls.h"
#include "src/core/C_DetailGrid5.h"

class IImplementsEdoc;

class TF_eDocObservacao : public TF_DetailGrid5 {
public:
    explicit TF_eDocObservacao(TComponent* AOwner);
    TDBMemo* DBMemo1;

    void prc_set_database(TDatabase* p_database) { database_ = p_database; }
    void prc_set_dsObservacoes(TDataSource* p_dataSource);
    void prc_set_situacaoDocumento(const std::string& p_situacao) { situacao_ = p_situacao; }
    void prc_set_telaEdoc(IImplementsEdoc* p_telaEdoc) { telaEdoc_ = p_telaEdoc; }
    void prc_set_tipoObservacao(const std::string& p_tipoObservacao) { tipo_ = p_tipoObservacao; }

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;

private:
    TDatabase* database_ = nullptr;
    IImplementsEdoc* telaEdoc_ = nullptr;
    std::string situacao_;
    std::string tipo_;
};
