#pragma once
// TF_Rel_Nota_Avulsa_Certificado_Inspecao: the print parameters of the sanitary certificate and
// the transit guide of one outbound invoice. The dialog loads the invoice's product lines, sets
// the page geometry of the customer's pre-printed form on its dot-matrix printer, opens the job
// and hands over to the customer's layout routine named by the settings imprime_guia_transito
// and imprime_certificado_inspecao (KODRU.CONFIG_KODRU). Routines are looked up only among
// those registered here under their export names, never among arbitrary exports.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/print/RDprint.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Print_Form.h"

class TDataSet;
class TF_Rel_Nota_Avulsa_Certificado_Inspecao;

// A customer's layout routine: prints between the opening and the closing of the job.
using TRotinaCertificado = void (*)(TF_Rel_Nota_Avulsa_Certificado_Inspecao*& Dialogo);

// Registers (or with nullptr removes) a layout routine under its export name.
void RegistraRotinaCertificado(const std::string& Nome, TRotinaCertificado Rotina);
// The routine registered under the name exactly; nullptr for any other.
TRotinaCertificado RotinaCertificado(const std::string& Nome);

// The printer model a printer's name stands for: the first key of the mapping contained in the
// name (case ignored); a name that holds none keeps the configured Epson model.
enum class TModeloImpressoraRD { Grafico, Epson, Rima, HP, Bobina40 };
TModeloImpressoraRD ModeloImpressoraRD(const std::string& NomeImpressora);

class TF_Rel_Nota_Avulsa_Certificado_Inspecao : public TF_Print_Form {
public:
    explicit TF_Rel_Nota_Avulsa_Certificado_Inspecao(TComponent* AOwner);

    TRadioGroup* rgTipoDocumento;
    TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *LblSIF;
    TEdit *edSerie, *edGrau1, *edGrau2, *edVias, *edNumeroLacre, *edtEstabelecimentoOrigem, *edMeioTransporte,
        *edPlaca, *EdtSif;
    TDateTimePicker* AdrockDateTimeEdit3;
    TMemo* Memo1;
    TQuery *Q_Parametro_Impressao, *Q_Verifica_Imprime_Dados, *Q_Relatorio, *Q_RelatorioWensil;
    TDataSource* DS_Relatorio;
    TRDprint* RDprint1;
    // The model of the printer the last job went to, by its name.
    TModeloImpressoraRD ModeloImpressora = TModeloImpressoraRD::Epson;

    // The invoice printed and what the opening manager's selected document says of its company.
    double SequencialNotaSaida = 0;
    double NotaSaida = 0;
    double CodigoEmpresa = 0;
    std::string CidadeEmpresa;  // the selection's CIDADE
    std::string NomeEmpresa;    // the selection's NOME_EMPRESA

    // For the layout routines.
    double Total_Quantidade = 0, Total_Peso = 0, Total_Formulario_Qtde = 0, Total_Formulario_Peso = 0;
    std::string Consignatario_Ini, Consignatario_Fim, Destino_Ini, Destino_Fim;
    bool ImprimeDiversos = false, ChecouDiversos = false;
    int layout_comestivel = 0;

    void FormShow(TObject* Sender) override;
    void B_VisualizaClick(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender) override { B_VisualizaClick(Sender); }

    void VerificaDiversos();
    static std::string RemoveChar(const std::string& Texto);
    int VerificaProdutoComestivelNaoComestivel();

    void ImprimeTotaisCertificadoSanitario();
    void ImprimeTotaisGuiaTransitoWensil();
    void ImprimeTotaisGuiaTransitoWensilVoldrimar();
    void ImprimeTotaisCertificadoSanitarioPemborath();
    void ImprimeTotaisGuiaTransitoPemborath();
    void ImprimeTotaisGuiaTransitoQuarnesta();

    // Column offset of every totals method (0 at creation).
    int Col = 0;

private:
    void ExecutaImpressaoGuiaTransito();
    void ExecutaImpressaoCertificado();
    void ExecutaRotina(const std::string& Configuracao, const std::string& MensagemErro);
    void Geometria(bool guia, const std::string& rotina);
    bool DadosEmpresa() const;
    void ImprimeTotais(int Layout);

    int LinIni = 0, Lin = 0;
};

extern TF_Rel_Nota_Avulsa_Certificado_Inspecao* F_Rel_Nota_Avulsa_Certificado_Inspecao;

// The managers' "Certificados": one dialog per row of their selection (columns sequencial_nota,
// codigo_empresa, CIDADE, NOME_EMPRESA), from the first row, each shown modally and released.
void ImprimeCertificadosSelecao(TDataSet& Q_NFeSelecionada);
