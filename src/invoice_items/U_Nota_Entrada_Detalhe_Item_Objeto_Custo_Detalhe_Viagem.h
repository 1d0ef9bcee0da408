#pragma once
// TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem: the editor of one cost line of an item
// in the trip mode: the open trip, its vehicle, a fleet-cost ledger account, a cost object and a
// quantity, and the deductions from the trip's advance or the driver's commission. A new line is
// edited; an existing one is only viewed (ModoConsulta).

#include "platform/ui/DBCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TDistribuicaoItem;

// Open trips, newest first, for the trip look-up of a cost line; a CT-e belongs to a trip through
// its trip order.
inline constexpr const char* SQL_ViagensAbertas =
    "SELECT V.ID_CTE_VIAGEM \"Código\", V.DATA_EMISSAO \"Data Emissão\", V.DATA_ENTREGA \"Data Entrega\", EM.NOME \"Emitente\","
    " EQ.NUMERO_PLACA \"Veículo\", (SELECT MAX(FU.NOME) FROM KODRU_FIS.CTE_VIAGEM_MOTORISTA M, KODRU_RH.FUNCIONARIO FU"
    " WHERE M.ID_CTE_VIAGEM_MOTORISTA = V.ID_CTE_VIAGEM_MOTORISTA AND FU.CODIGO_FUNCIONARIO = M.CODIGO_FUNCIONARIO) \"Motorista\","
    " SU.NOME \"Subcontratado\", (SELECT COUNT(*) FROM KODRU_FIS.CTE C, KODRU_FIS.CTE_VIAGEM_PEDIDO VP"
    " WHERE VP.ID_CTE_VIAGEM_PEDIDO = C.ID_CTE_VIAGEM_PEDIDO AND VP.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM) \"Qtde CT-e\""
    " FROM KODRU_FIS.CTE_VIAGEM V LEFT JOIN KODRU_VEN.ENTIDADE EM ON EM.ID_ENTIDADE = V.ID_EMITENTE"
    " LEFT JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = V.CODIGO_VEICULO"
    " LEFT JOIN KODRU_VEN.ENTIDADE SU ON SU.ID_ENTIDADE = V.ID_SUBCONTRATADO WHERE V.SITUACAO = 'P' ORDER BY V.ID_CTE_VIAGEM DESC";

class TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Viagem(TComponent* AOwner, TDistribuicaoItem& Aba);
    TDistribuicaoItem& A;

    TPanel *PNtopo, *pnlViagemBem, *pnlViagem;
    TDBText *DBText3, *DBText4, *DBText5, *DBText2, *DBText1;
    TDBEdit *DBEdit3, *dbeIdViagem, *DBEdit4, *DBEdit2, *DBEdit1, *dbeQuantidade;
    TLabel *lblViagem, *LabelObjetoCusto, *LabelConta, *LabelValor, *LabelBem, *LabelQuantidade, *LabelViagem;
    TButton *btnViagem, *b_equipamento, *b_empenho, *b_objeto_custo;
    TGroupBox* GroupBox1;
    TDBCheckBox *DBCheckBox1, *DBCheckBox2;
    TQuery* Q_Parametros;

    bool ModoConsulta = false;
    int plano_contas_unificado = 0;
    double v_codigo_conta_contabil_old = 0;

    void dbeIdViagemExit(TObject* Sender);
    void DBEdit4Exit(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void PreencheObjetoCustoEquipamento();
    bool UsuarioDeducaoAutomatica(double Empresa);
    bool ContaDeducaoAutomatica(double Conta, double Empresa);

    void FormShow(TObject* Sender) override;

private:
    TDataSet* Linha() const;
    bool LinhaEditando() const;
    void HabilitaLinhaViagem(bool Sim);
};
