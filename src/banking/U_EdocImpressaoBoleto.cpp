#include "src/banking/U_EdocImpressaoBoleto.h"

#include <cmath>
#include <filesystem>

#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/banking/BancoTelas.h"
#include "src/banking/CobreBemX.h"
#include "src/banking/U_MensagemNossoNumero.h"
#include "src/banking/U_Rel_DivergenciaHomologacao.h"
#include "src/banking/U_ValidacaoHomologacaoBoleto.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/edoc/U_eDoc.h"
#include "src/edoc/U_eDoc_Nativo.h"

TF_eDocImpressaoBoleto* F_eDocImpressaoBoleto = nullptr;

using namespace vs::banking;

namespace {

// Both manager screens have the same tabs and log; the log follows the global instance, so a
// screen freed meanwhile is not written to.
template <class T>
TTelaEdocBoleto LeTela(T* const& tela) {
    TTelaEdocBoleto t;
    if (!tela) return t;
    t.Existe = true;
    t.Visivel = tela->Showing();
    TTabSheet* ativa = tela->PageControl1 ? tela->PageControl1->ActivePage() : nullptr;
    t.AbaNFe = ativa && ativa == tela->TabSheetNFe;
    t.AbaNFSe = ativa && ativa == tela->TabSheetNFSe;
    t.AbaNFeVisivel = tela->TabSheetNFe && tela->TabSheetNFe->TabVisible();
    t.Log = [&tela](const std::string& texto, TColor cor) {
        if (tela) tela->exibirLog(texto, cor);
    };
    return t;
}

// The payer's address: the billing one when it is filled in (the laser variant asks for street
// and number, the invoice variant for the street only).
std::string Cobranca(bool Avulso) {
    return Avulso ? "CL.ENDERECO_COBRANCA IS NOT NULL"
                  : "TRIM(CL.ENDERECO_COBRANCA) IS NOT NULL AND TRIM(CL.NUMERO_COBRANCA) IS NOT NULL";
}

std::string SqlBoletos(bool Avulso) {
    const std::string cob = Cobranca(Avulso);
    const std::string cep = "CASE WHEN " + cob + " THEN CL.CEP_COBRANCA ELSE CL.CEP END";
    std::string s =
        "/*PRG# 9070*/ SELECT T.*, "
        "CASE WHEN T.DIAS_PROTESTO > 0 THEN TO_CHAR(T.DATA_VENCIMENTO + T.DIAS_PROTESTO, 'DD/MM/RRRR') ELSE NULL END DATA_PROTESTO, "
        "ROUND(T.VALOR * NVL(T.DESCONTO, 0) / 100, 2) VALOR_DESCONTO, "
        "TO_CHAR(T.DATA_VENCIMENTO, 'DDD') || SUBSTR(TO_CHAR(T.DATA_VENCIMENTO, 'YYYY'), 4, 1) VENCIMENTO_JULIANO, "
        "KODRU_FIN.PKG_REMESSA.FORMATA_CODIGO_CEDENTE(T.CODIGO_BANCO, T.CODIGO_CEDENTE || T.DIGITO_CEDENTE) CODIGO_CEDENTE_FORMATADO "
        "FROM (SELECT T.SEQUENCIAL_TITULO_RECEBER, T.DATA_EMISSAO, T.NUMERO_TITULO_BANCO, T.DESCONTO, T.DATA_DESCONTO, "
        "T.MORA_DIARIA, T.MULTA, T.CODIGO_INDICE, "
        "NVL(DECODE(:OPCAO_VALOR, 0, T.VALOR, 1, KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER), "
        "KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE)), 0) VALOR, "
        "CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE WHEN E.IMPRESSAO_VENCIMENTO_FAT = 'O' "
        "THEN NVL(T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO) ELSE T.DATA_VENCIMENTO END DATA_VENCIMENTO, "
        "NVL(DECODE(B.NUMERO_DOCUMENTO_BOLETO, 'P', TO_CHAR(PD.NUMERO_PEDIDO), 'N', TO_CHAR(NS.NOTA_SAIDA), T.NUMERO_TITULO), "
        "T.NUMERO_TITULO) NUMERO_TITULO, "
        "NVL(DECODE(B.NUMERO_DOCUMENTO_BOLETO, 'P', TO_CHAR(PD.NUMERO_PEDIDO), 'N', TO_CHAR(NS.NOTA_SAIDA), T.NUMERO_TITULO), "
        "T.NUMERO_TITULO) NUMERO_DOCUMENTO, "
        "DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', B.CODIGO_EMPRESA_BANCO, C.CODIGO_CEDENTE) CODIGO_CEDENTE, "
        "DECODE(NVL(B.TIPO_NUMERACAO_BOLETO, 'B'), 'B', B.DIGITO_EMPRESA_BANCO, C.DIGITO_CEDENTE) DIGITO_CEDENTE, "
        "CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN BC.LOCAL_PAGAMENTO ELSE B.LOCAL_PAGAMENTO END LOCAL_PAGAMENTO, "
        "CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CC.IMPRIME_SACADOR_AVALISTA ELSE C.IMPRIME_SACADOR_AVALISTA END "
        "IMPRIME_SACADOR_AVALISTA, "
        "CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CC.SACADOR_AVALISTA ELSE C.SACADOR_AVALISTA END SACADOR_AVALISTA, "
        "NVL(CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CC.SACADOR_AVALISTA_CNPJ ELSE C.SACADOR_AVALISTA_CNPJ END, "
        "EM.CGC) SACADOR_AVALISTA_CNPJ, "
        "NVL(CASE WHEN CC.SEQUENCIAL_CONTA_CORRENTE IS NOT NULL THEN CC.BOLETO_RESPONSABILIDADE ELSE C.BOLETO_RESPONSABILIDADE END, "
        "'B') BOLETO_RESPONSABILIDADE, "
        "NVL((SELECT SUM(DECODE(IC.TIPO_MODIFICACAO, 'S', -1, 1) * TO_NUMBER(REPLACE(IT.COMPLEMENTO, ' ', ''))) "
        "FROM KODRU_FIN.INSTRUCAO_TITULO IT, KODRU_FIN.INSTRUCAO_COBRANCA IC "
        "WHERE IT.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND IC.ID_INSTRUCAO_COBRANCA = IT.ID_INSTRUCAO_COBRANCA "
        "AND IC.CAMPO_MODIFICACAO = 'A' AND IC.TIPO_COMPLEMENTO = 'N'" +
        std::string(Avulso ? ""
                           : " AND NOT EXISTS (SELECT 1 FROM KODRU_FIN.INSTRUCAO_BANCO IB WHERE IB.ID_INSTRUCAO_COBRANCA = "
                             "IT.ID_INSTRUCAO_COBRANCA AND IB.CODIGO_BANCO = T.CODIGO_BANCO AND IB.NAO_ENVIAR = 1)") +
        "), 0) DESCONTO_ABATIMENTO, "
        "NVL(C.TIPO_IDENTIFICADOR_BOLETO, 4) TIPO_IDENTIFICADOR_BOLETO, NVL(C.COBRANCA_REGISTRADA, 1) COBRANCA_REGISTRADA, "
        "NVL(E.NAO_EMITE_BOLETO_FATURAMENTO, 0) NAO_EMITE_BOLETO_FATURAMENTO, NVL(C.TIPO_COBRANCA_CARTEIRA, 0) TIPO_COBRANCA_CARTEIRA, "
        "NVL(C.CIP, '000') CIP, NVL(T.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO, "
        "NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) EMPRESA_LOCAL, T.CODIGO_EMPRESA, EM.CGC CNPJ, EM.RAZAO_SOCIAL NOME_EMPRESA, "
        "EM.EMAIL_FINANCEIRO, CL.RAZAO_SOCIAL, CL.RAZAO_SOCIAL NOME_CLIENTE, " +
        std::string(Avulso ? "CL.CGC" : "REPLACE(REPLACE(REPLACE(CL.CGC, '.', ''), '/', ''), '-', '')") +
        " CNPJ_CLIENTE, CL.TIPO_PESSOA TIPO_INSCRICAO, "
        "CASE WHEN " + cob + " THEN CL.ENDERECO_COBRANCA || NVL2(CL.NUMERO_COBRANCA, ', ' || CL.NUMERO_COBRANCA, NULL) "
        "ELSE CL.ENDERECO || NVL2(CL.NUMERO, ', ' || CL.NUMERO, NULL) END ENDERECO, "
        "CASE WHEN " + cob + " THEN CL.BAIRRO_COBRANCA ELSE CL.BAIRRO END BAIRRO, " + cep + " CEP, "
        "NVL(CI.DESCRICAO, CL.CIDADE) CIDADE, NVL(CI.UF, CL.UF) UF, T.CODIGO_CLIENTE, "
        "T.CODIGO_CLIENTE || '/' || " + std::string(Avulso ? "T.CODIGO_REPRESENTANTE" : "PD.CODIGO_REPRESENTANTE") +
        " CODIGO_CLIENTE_REPRESENTANTE, "
        "C.COMPLEMENTO_CEDENTE, T.CODIGO_BANCO, CA.CARTEIRA, C.CARTEIRA_IMPRESSAO, C.ESPECIE_BOLETO, C.NOME_CEDENTE, "
        "NVL(C.IMPRIME_ENDERECO_CEDENTE, 0) IMPRIME_ENDERECO_CEDENTE, "
        "CASE WHEN C.IMPRIME_ENDERECO_CEDENTE = 1 THEN C.ENDERECO_CEDENTE ELSE " +
        std::string(Avulso ? "EM.ENDERECO" : "NVL(EC.ENDERECO, EM.ENDERECO)") +
        " END ENDERECO_CEDENTE, "
        "C.USO_BANCO_COBRANCA, NVL(C.IMPRIME_DIGITO_VERIFICADOR, 0) IMPRIME_DIGITO_VERIFICADOR, "
        "NVL(C.NOSSO_NUMERO_REGRA_PADRAO, 0) NOSSO_NUMERO_REGRA_PADRAO, C.ACEITE_COBRANCA, B.CODIGO_EMPRESA_BANCO, "
        "C.IDENTIFICACAO_EMPRESA_COBRANCA, C.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRENTE_DEFAULT, "
        "C.NUMERO_CONTA CONTA_CORRENTE_DEFAULT, C.DIGITO_CONTA DIGITO_CONTA_CORRENTE_DEFAULT, C.TIPO_CONTA, "
        "ROUND(T.VALOR * NVL(T.MULTA, 0) / 100, 2) VALOR_MULTA, NS.NOTA_SAIDA, NS.SEQUENCIAL_NOTA_SAIDA, "
        "CC.SEQUENCIAL_CONTA_CORRENTE SEQ_CONTA_CORRESPONDENTE, AC.CODIGO_BANCO BANCO_CORRESPONDENTE, " +
        std::string(Avulso ? "KODRU_FIN.PARCELA(T.SEQUENCIAL_TITULO_RECEBER)"
                           : "DECODE(T.CODIGO_BANCO, 756, '001', KODRU_FIN.PARCELA(T.SEQUENCIAL_TITULO_RECEBER))") +
        " PARCELA, NVL(C.UTILIZA_COBREBEMX, 0) UTILIZA_COBREBEMX, T.ID_ESPECIE_COBRANCA, C.DIAS_PROTESTO, "
        "C.CODIGO_CONVENIO_PAGAMENTO, C.LINHA_DIGITAVEL_RECIB_PAGADOR, T.SUPPLIER_CODIGO_AUTORIZACAO, " +
        std::string(Avulso ? "PC.CODIGO_OPERACAO OPERACAO_DAYCOVAL, PC.CODIGO_CEDENTE CODIGO_CEDENTE_DAYCOVAL, "
                             "PC.DIGITO_CEDENTE DIGITO_CEDENTE_DAYCOVAL, "
                           : "CT.CODIGO_OPERACAO OPERACAO_DAYCOVAL, NVL(CT.CODIGO_CEDENTE, CD.CODIGO_CEDENTE) "
                             "CODIGO_CEDENTE_DAYCOVAL, CT.DIGITO_CEDENTE DIGITO_CEDENTE_DAYCOVAL, ") +
        "C.NOME_BENEFICIARIO, C.PERCENTUAL_MORA_DIARIA, C.NOSSO_NUMERO_INI, C.NOSSO_NUMERO_FIM, "
        "NVL(C.PREFIXO_BOLETO, B.PREFIXO_BOLETO) PREFIXO_BOLETO, C.QUANTIDADE_RESTA_MSG, C.FLAG_MENSAGEM, "
        "T.QR_CODE_ID_TX, T.QR_CODE_ID_LOCATION, T.QR_CODE_LOCATION, EM.CIDADE CIDADE_CEDENTE, EM.CEP CEP_CEDENTE, "
        "EM.UF UF_CEDENTE, B.NUMERO_DOCUMENTO_BOLETO, E.IMPRESSAO_VENCIMENTO_FAT, PV.VALOR_MINIMO_BOLETO, PV.TAXA_ADICIONAL "
        "FROM KODRU_FIN.TITULO_RECEBER T "
        "JOIN KODRU_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA AND E.TIPO = 'CO' "
        "JOIN KODRU_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
        "JOIN KODRU_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
        "LEFT JOIN KODRU_FIN.BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO "
        "LEFT JOIN KODRU_FIN.CONTA_CORRENTE CT ON CT.SEQUENCIAL_CONTA_CORRENTE = T.SEQ_CONTA_CORRENTE_DEFAULT "
        "LEFT JOIN KODRU_FIN.CONTA_CORRENTE CD ON CD.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE "
        "LEFT JOIN KODRU_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
        "NVL(T.SEQ_CONTA_CORRENTE_DEFAULT, B.SEQUENCIAL_CONTA_CORRENTE) "
        "LEFT JOIN KODRU_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = C.SEQ_CONTA_CORRESPONDENTE "
        "LEFT JOIN KODRU_FIN.AGENCIA AC ON AC.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA "
        "LEFT JOIN KODRU_FIN.BANCO BC ON BC.CODIGO_BANCO = AC.CODIGO_BANCO "
        "LEFT JOIN KODRU_FIN.CARTEIRA CA ON CA.ID_CARTEIRA = E.ID_CARTEIRA "
        "LEFT JOIN KODRU_FIS.EMPRESA EC ON EC.CODIGO_EMPRESA = C.CODIGO_EMPRESA "
        "LEFT JOIN KODRU_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
        "LEFT JOIN (SELECT SEQUENCIAL_TITULO_RECEBER, MIN(SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA_SAIDA, "
        "MIN(SEQUENCIAL_PEDIDO) SEQUENCIAL_PEDIDO FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER "
        "GROUP BY SEQUENCIAL_TITULO_RECEBER) R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER " +
        std::string(Avulso ? "JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
                             "LEFT JOIN KODRU_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO "
                             "LEFT JOIN KODRU_FIN.PARAMETROS_COBRANCA PC ON PC.SEQUENCIAL_CONTA_CORRENTE = "
                             "C.SEQUENCIAL_CONTA_CORRENTE AND PC.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA "
                             "AND PC.CODIGO_EMPRESA = NVL(T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA) "
                           : "LEFT JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
                             "LEFT JOIN KODRU_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO ") +
        "LEFT JOIN KODRU_FIN.CEP CP ON CP.CEP = " + cep + " "
        "LEFT JOIN KODRU_FIN.CIDADE CI ON CI.ID_CIDADE = CP.CODIGO_CIDADE "
        "WHERE T.DATA_BAIXA IS NULL "
        "/*CRITERIO-00(R) AND T.SEQUENCIAL_TITULO_RECEBER IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 10) CRITERIO-00(R)*/ "
        "/*CRITERIO-01(R) AND NS.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 9) CRITERIO-01(R)*/ "
        ") T";
    return s;
}

TQuery* NovaQuery(TComponent* Owner, const std::string& Nome, const std::string& Sql) {
    return Consulta(Owner, Nome, Sql);
}

std::string TextoCampo(TDataSet* d, const std::string& c) {
    TField* f = d->FindField(c);
    return !f || f->IsNull() ? "" : f->AsString();
}

}  // namespace

TTelaEdocBoleto TelaEdocBoleto() { return LeTela(F_eDoc); }

TTelaEdocBoleto TelaEdocNativoBoleto() { return LeTela(F_eDoc_Nativo); }

// ------------------------------------------------------------------ form

TF_eDocImpressaoBoleto::TF_eDocImpressaoBoleto(TComponent* AOwner) : TFilter(AOwner), BoletoLayout(new TBoletoTitulo) {
    SetName("F_eDocImpressaoBoleto");
    SetCaption("Detalhe Nota Faturada");
    B_OK->SetVisible(false);
    B_Cancela->SetVisible(false);
    B_ImpressaoLaser = NovoBotaoBarra(this, ToolBar1, "B_ImpressaoLaser", "&Impressão", "", 76, 25);
    B_ImpressaoLaser->SetVisible(false);
    B_ImpressaoLaser->OnClick = [this](TObject* s) { B_ImpressaoLaserClick(s); };
    b_Sair = NovoBotaoBarra(this, ToolBar1, "b_Sair", "&Sair", "", 76, 25);
    b_Sair->OnClick = [this](TObject* s) { b_SairClick(s); };

    Q_Impressao_Boleto_Laser = NovaQuery(this, "Q_Impressao_Boleto_Laser", SqlBoletos(false));
    Q_Impressao_Boleto_Avulsa_Laser = NovaQuery(this, "Q_Impressao_Boleto_Avulsa_Laser", SqlBoletos(true));
    Q_Parametros = NovaQuery(this, "Q_Parametros",
                             "SELECT VALOR_MINIMO_BOLETO, TAXA_ADICIONAL, DESCONTO_ABATIMENTO_BOLETO FROM KODRU_VEN.PARAMETROS "
                             "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_ParametrosFinanceiro = NovaQuery(this, "Q_ParametrosFinanceiro",
                                       "SELECT IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX FROM KODRU_FIN.PARAMETROS "
                                       "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_DadosCedente = NovaQuery(this, "Q_DadosCedente",
                               "SELECT RAZAO_SOCIAL CEDENTE, CGC, ENDERECO, CEP, BAIRRO, CIDADE, UF FROM KODRU_FIS.EMPRESA "
                               "WHERE CODIGO_EMPRESA = DECODE(NVL((SELECT MAX(CALCULO_FATURAMENTO) FROM KODRU.CONFIG_KODRU), ' '), "
                               "'METODO_E', DECODE(:EMPRESA, 1, 3, 2, 4, :EMPRESA), :EMPRESA)");
    Q_AgenciaBoleto = NovaQuery(
        this, "Q_AgenciaBoleto",
        "SELECT MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE, A.CODIGO_AGENCIA)) CODIGO_AGENCIA_DEFAULT, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE, A.DIGITO_AGENCIA)) DIGITO_AGENCIA_DEFAULT, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA)) NUMERO_CONTA_DEFAULT, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE, C.DIGITO_CONTA)) DIGITO_CONTA_DEFAULT, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_CONTA_CORRENTE, C.PREFIXO_BOLETO)) PREFIXO_BOLETO_DEFAULT, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE, A.CODIGO_AGENCIA)) CODIGO_AGENCIA_CORRESPONDENTE, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE, A.DIGITO_AGENCIA)) DIGITO_AGENCIA_CORRESPONDENTE, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE, C.NUMERO_CONTA)) NUMERO_CONTA_CORRESPONDENTE, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE, C.DIGITO_CONTA)) DIGITO_CONTA_CORRESPONDENTE, "
        "MAX(DECODE(C.SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE, C.PREFIXO_BOLETO)) PREFIXO_BOLETO_CORRESPONDENTE, "
        "MAX(A.POSTO_AGENCIA) POSTO_AGENCIA "
        "FROM KODRU_FIN.CONTA_CORRENTE C LEFT JOIN KODRU_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
        "WHERE C.SEQUENCIAL_CONTA_CORRENTE IN (:SEQUENCIAL_CONTA_CORRENTE, :SEQ_CONTA_CORRESPONDENTE)");
    Q_ParametrosCobranca = NovaQuery(
        this, "Q_ParametrosCobranca",
        "SELECT QR_CODE_GERAR, QR_CODE_CLIENT_ID, QR_CODE_CLIENT_SECRET, QR_CODE_CAMINHO_CERTIFICADO, QR_CODE_CAMINHO_ARQ_KEY, "
        "QR_CODE_CHAVE_PIX, IMPRIME_BOLETO FROM KODRU_FIN.PARAMETROS_COBRANCA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
        "AND SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA AND ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
    Q_Observacao_Banco = NovaQuery(
        this, "Q_Observacao_Banco",
        "SELECT CASE WHEN C.UTILIZA_OBSERVACAO_BOLETO = 1 THEN C.OBSERVACAO_BOLETO ELSE B.OBSERVACAO_BOLETO END OBSERVACAO_BOLETO, "
        "CASE WHEN C.UTILIZA_OBSERVACAO_BOLETO = 1 THEN NVL(C.GERAR_OBS_PADRAO_VARIAVEIS, 0) ELSE 0 END GERAR_OBS_PADRAO_VARIAVEIS "
        "FROM KODRU_FIN.BANCO B LEFT JOIN KODRU_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE "
        "WHERE B.CODIGO_BANCO = :BANCO");
    qryDadosEmail = NovaQuery(
        this, "qryDadosEmail",
        "SELECT P.ENVIAR_EMAIL_BOLETO, P.ID_AUTO_TEXTO, A.ASSUNTO, A.MENSAGEM, PN.REMETENTE_DEFAULT, CL.ID_ENTIDADE, "
        "CL.RAZAO_SOCIAL, CL.CGC CLIENTE_CNPJ, A.ID_PROCESSO_NOTIFICACAO, T.CODIGO_EMPRESA, T.SEQUENCIAL_TITULO_RECEBER, "
        "EM.CGC EMPRESA_CNPJ, EM.RAZAO_SOCIAL EMPRESA_RAZAO_SOCIAL, EM.ENDERECO EMPRESA_ENDERECO, EM.CEP EMPRESA_CEP, "
        "EM.UF EMPRESA_UF, EM.CIDADE EMPRESA_CIDADE, NS.NOTA_SAIDA, T.DATA_VENCIMENTO "
        "FROM KODRU_FIN.TITULO_RECEBER T JOIN KODRU_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = T.CODIGO_CLIENTE "
        "JOIN KODRU_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = T.CODIGO_EMPRESA "
        "JOIN KODRU_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA AND P.ENVIAR_EMAIL_BOLETO = 1 "
        "LEFT JOIN KODRU.AUTO_TEXTO A ON A.ID_AUTO_TEXTO = P.ID_AUTO_TEXTO "
        "LEFT JOIN KODRU.PROCESSO_NOTIFICACAO PN ON PN.ID_PROCESSO_NOTIFICACAO = A.ID_PROCESSO_NOTIFICACAO "
        "LEFT JOIN (SELECT SEQUENCIAL_TITULO_RECEBER, MIN(SEQUENCIAL_NOTA_SAIDA) SEQUENCIAL_NOTA_SAIDA "
        "FROM KODRU_FIN.RELACIONAMENTO_TITULO_RECEBER GROUP BY SEQUENCIAL_TITULO_RECEBER) R "
        "ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER "
        "LEFT JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA "
        "WHERE T.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER");
    qryEntidade = NovaQuery(this, "qryEntidade",
                            "SELECT EE.EMAIL FROM KODRU_VEN.ENTIDADE_EMAIL EE WHERE EE.ID_ENTIDADE = :id_entidade "
                            "AND EE.TIPO_MAIL = 'FI' ORDER BY EE.ID_ENTIDADE_EMAIL");
    CriaRelatorioDuplicata();

    // set-up
    sql_boleto_laser = Q_Impressao_Boleto_Laser->SQL.Text();
    sql_boleto_avulso = Q_Impressao_Boleto_Avulsa_Laser->SQL.Text();
    auto texto = [](const char* c) {
        try {
            Variant v = ValorConfiguracao(c);
            return VarIsNullOrEmpty(v) ? std::string() : v.AsString();
        } catch (const Exception&) {
            return std::string();
        }
    };
    Metodo_Faturamento = texto("CALCULO_FATURAMENTO");
    Calculo_Mora = texto("calculo_mora");
    Calculo_Multa = texto("calculo_multa");
}

TF_eDocImpressaoBoleto::~TF_eDocImpressaoBoleto() = default;

void TF_eDocImpressaoBoleto::b_SairClick(TObject*) { Close(); }

std::string TF_eDocImpressaoBoleto::S(const std::string& Nome) const {
    TField* f = F(Nome);
    return f->IsNull() ? "" : f->AsString();
}

double TF_eDocImpressaoBoleto::N(const std::string& Nome) const {
    TField* f = F(Nome);
    return f->IsNull() ? 0 : f->AsFloat();
}

void TF_eDocImpressaoBoleto::Recusa(const std::string& Texto) {
    if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(Texto);
    Erro(Texto);
    Abort();
}

// ------------------------------------------------------------------ the run

bool TF_eDocImpressaoBoleto::GerenciarGeracaoBoleto(TOperacaoBoleto Operacao, bool Enviar, bool SomenteLinhaDigitavel,
                                                    bool SomenteGerado) {
    std::string origem = "A";
    if (Operacao == opVisualizar) {
        TTelaEdocBoleto e = TelaEdocBoleto();
        TTelaEdocBoleto n = TelaEdocNativoBoleto();
        if ((e.Existe && e.Visivel && e.AbaNFSe) || (n.Existe && n.Visivel && n.AbaNFSe)) origem = "M";
    }
    return GerarBoleto(origem, Operacao == opVisualizar ? "I" : "N", 0, Date(), "", false, Enviar, SomenteLinhaDigitavel,
                       SomenteGerado);
}

void TF_eDocImpressaoBoleto::AbreConsultaBoletos(bool Avulso, const std::string& Criterio, const std::string& OrdemPor,
                                                 int OpcaoValor, TDateTime DataBase) {
    TQuery* q = Q_Impressao_Boleto_Laser;
    q->Close();
    q->SQL.SetText(Avulso ? sql_boleto_avulso : sql_boleto_laser);
    AlternaTrechoSQL(*q, {"CRITERIO-00", "CRITERIO-01"}, false);
    AlternaTrechoSQL(*q, {Criterio}, true);
    q->SQL.SetText(q->SQL.Text() + OrdemPor);
    q->ParamByName("DATA_BASE")->SetAsDateTime(DataBase);
    q->ParamByName("OPCAO_VALOR")->SetAsInteger(OpcaoValor);
    q->Open();
}

void TF_eDocImpressaoBoleto::ConfereBancoEConta() {
    if (Nulo("CODIGO_BANCO"))
        Recusa("O título referente a nota " + S("NOTA_SAIDA") + " não esta relacionado a nenhum banco!");
    if (Nulo("CONTA_CORRENTE_DEFAULT"))
        Recusa("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!");
}

void TF_eDocImpressaoBoleto::AbreParametrosDaRun() {
    if (!(ExisteDLL("PDFSplitMerge.DLL") && ExisteDLL("pdfkit.dll"))) {
        try {
            InstalaDLLsPDF(false);
        } catch (const Exception&) {
            const std::string t =
                "É necessário Registrar as Dlls PDFSplitMerge.DLL e pdfkit.dll! Por favor, contacte o Setor de T.I. ";
            if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception(t);
            Erro(t);
        }
    }
    Q_ParametrosFinanceiro->Close();
    Q_ParametrosFinanceiro->ParamByName("CODIGO_EMPRESA")->SetValue(F("CODIGO_EMPRESA")->Value());
    Q_ParametrosFinanceiro->Open();
    Q_Parametros->Close();
    Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetValue(F("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
    Q_DadosCedente->Close();
    Q_DadosCedente->ParamByName("EMPRESA")->SetValue(F("EMPRESA_LOCAL")->Value());
    Q_DadosCedente->Open();
}

bool TF_eDocImpressaoBoleto::GerarBoleto(const std::string& Origem, const std::string& Operacao, int OpcaoValor,
                                         TDateTime DataBase, const std::string& Justificativa, bool regerar, bool Enviar,
                                         bool SomenteLinhaDigitavel, bool SomenteGerado) {
    TStringList lista;
    bool imprimeFinal = false;
    bool resultado = true;
    Q_Impressao_Boleto_Laser->Close();
    VDivergenciaHomologacao = false;

    TTelaEdocBoleto e = TelaEdocBoleto();
    TTelaEdocBoleto n = TelaEdocNativoBoleto();
    const bool avulso = (e.Existe && e.Visivel && (e.AbaNFe || e.AbaNFSe)) || (n.Existe && n.Visivel && (n.AbaNFe || n.AbaNFSe));
    if (Origem == "A")
        AbreConsultaBoletos(avulso, "CRITERIO-01", " ORDER BY t.nota_saida, t.sequencial_titulo_receber ", OpcaoValor, DataBase);
    else
        AbreConsultaBoletos(avulso, "CRITERIO-00", " ORDER BY t.sequencial_titulo_receber ", OpcaoValor, DataBase);
    TQuery* q = Q_Impressao_Boleto_Laser;
    if (q->IsEmpty()) Recusa("Não há boletos a serem impressos!");
    if (Nulo("SUPPLIER_CODIGO_AUTORIZACAO")) ConfereBancoEConta();
    AbreParametrosDaRun();

    for (q->First(); !q->Eof(); q->Next()) {
        if (S("SITUACAO_APROVACAO") != "A" && !SomenteLinhaDigitavel)
            Recusa("Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não autorizada!");
        const Variant seq = F("SEQUENCIAL_TITULO_RECEBER")->Value();
        bool marcado = false;
        bool enviaEmail = Enviar;
        if (Origem == "A" && Enviar && N("NAO_EMITE_BOLETO_FATURAMENTO") == 1) {
            enviaEmail = false;
        } else if (FEnviaBoletoApenasSeNaoExistir == 1) {
            marcado = imprimeFinal = !ExisteBoletoGerado(seq);
        } else {
            marcado = imprimeFinal = true;
        }
        V_DadosAgenciaBoleto.clear();
        V_PostoAgencia.clear();
        V_ObservacaoBoleto.clear();
        const bool regera = regerar && Nulo("SUPPLIER_CODIGO_AUTORIZACAO");
        std::string arquivo;
        if (!regera) {
            arquivo = carregarBoleto(seq);
            if (Operacao == "N" && !arquivo.empty() && !GerarNotificacaoEnvioBoleto(seq, enviaEmail)) {
                imprimeFinal = false;
                resultado = false;
            }
        }
        if (regera || (arquivo.empty() && !SomenteGerado)) {
            GeraUmBoleto(Origem, OpcaoValor, Justificativa, enviaEmail, imprimeFinal, resultado, lista, marcado);
        } else if (marcado && !arquivo.empty()) {
            lista.Add(arquivo);
        }
    }
    if (imprimeFinal && Faturamento == 0) resultado = ImprimeBoletosGerados(lista);
    return resultado;
}

void TF_eDocImpressaoBoleto::GeraUmBoleto(const std::string& Origem, int OpcaoValor, const std::string& Justificativa,
                                          bool Enviar, bool& ImprimeFinal, bool& Resultado, TStringList& Lista, bool Marcado) {
    const Variant seq = F("SEQUENCIAL_TITULO_RECEBER")->Value();
    if (!PreencheTitulo(OpcaoValor)) Abort();  // printed by the COM boleto component: the run ends here
    TBoletoTitulo& t = *BoletoLayout;
    std::vector<std::string> linhas = LinhasInstrucao(t);
    if (ImpressaoBoletoPelaTelaTituloReceber) {
        TDadosHomologacao h;
        h.Boleto = Q_Impressao_Boleto_Laser;
        h.ParametrosFinanceiro = Q_ParametrosFinanceiro;
        h.Parametros = Q_Parametros;
        h.ObservacaoBoleto = V_ObservacaoBoleto;
        h.PostoAgencia = V_PostoAgencia;
        h.DadosAgenciaBoleto = V_DadosAgenciaBoleto;
        ValidaHomologacaoBoleto(h);
        // An altered homologated set-up keeps the title from its PDF and storage.
        if (ExisteDivergenciaHomologacao()) {
            Erro("Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi alterada!");
            auto* rel = Create<TF_Rel_DivergenciaHomologacao>(nullptr);
            std::unique_ptr<TF_Rel_DivergenciaHomologacao, TComponentFree> libera(rel);
            rel->Pr_ImprimeDivergenciaHomologacao();
            VDivergenciaHomologacao = true;
        }
    }
    if (VDivergenciaHomologacao || FalhaPix) return;
    try {
        std::vector<std::string> mensagem;
        std::string arquivo = t.GerarPDF("X", Origem, mensagem);
        std::string completa;
        for (const auto& l : mensagem) completa += (completa.empty() ? "" : "\r\n") + l;
        GravaBoletoGerado(seq, arquivo, N("VALOR"), Justificativa, Origem, linhas, t.CodigoBarra().LinhaDigitavel(), PixGerado,
                          ChavePixGerada, completa);
        Resultado = true;
        bool ok = Origem != "A" ? GerarNotificacaoEnvioBoleto(seq, arquivo, Enviar) : GerarNotificacaoEnvioBoleto(seq, Enviar);
        if (!ok) {
            ImprimeFinal = false;
            Resultado = false;
        }
        if (Marcado) Lista.Add(arquivo);
    } catch (...) {
        Resultado = false;
        throw;
    }
}

// ------------------------------------------------------------------ our number and storage

std::string TF_eDocImpressaoBoleto::GeraNossoNumero(const Variant& SequencialTitulo) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    const bool propria = db && !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        TStoredProc p;
        p.DatabaseName = "Data_Base";
        p.StoredProcName = "kodru_fin.pkg_titulo_receber.geranossonumero";
        p.Prepare();
        p.ParamByName("p_sequencial_titulo_receber")->SetValue(SequencialTitulo);
        p.ExecProc();
        if (db && db->InTransaction()) db->Commit();
    } catch (...) {
        if (db && db->InTransaction()) db->Rollback();
        throw;
    }
    Variant v = BuscaValor("KODRU_FIN.TITULO_RECEBER", "NUMERO_TITULO_BANCO", "SEQUENCIAL_TITULO_RECEBER", "", SequencialTitulo);
    return VarIsNullOrEmpty(v) ? "" : v.AsString();
}

bool TF_eDocImpressaoBoleto::ExisteBoletoGerado(const Variant& SequencialTitulo) {
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    q.SQL.SetText("SELECT COUNT(*) QTD FROM KODRU_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ");
    q.ParamByName("SEQ")->SetValue(SequencialTitulo);
    q.Open();
    return q.Fields[0]->AsFloat() > 0;
}

void TF_eDocImpressaoBoleto::GravaBoletoGerado(const Variant& SequencialTitulo, const std::string& Arquivo, double Valor,
                                               const std::string& Justificativa, const std::string& Origem,
                                               const std::vector<std::string>& Linhas, const std::string& LinhaDigitavel,
                                               const TQrCodePIX& Pix, const std::string& ChavePix,
                                               const std::string& MensagemCompleta) {
    const TBytes bytes = vs::os::ReadAllBytes(Arquivo);
    const std::string nome = std::filesystem::path(Arquivo).filename().string();
    std::vector<std::string> l = Linhas;
    l.resize(8);
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // The stored boleto and the title's typed line and Pix data go together or not at all.
    const bool propria = db && !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        std::string linhasSet;
        for (int i = 1; i <= 8; ++i) linhasSet += ", LINHA_INSTRUCAO_" + std::to_string(i) + " = :L" + std::to_string(i);
        if (ID_SERASA_PEFIN_ITEM != 0) {
            q.SQL.SetText("UPDATE KODRU_FIN.SERASA_PEFIN_ITEM SET BOLETO_IMPRESSO = :B, NOME_ARQUIVO = :NOME, "
                          "LINHA_DIGITAVEL = :LD" + linhasSet + ", LOCAL_PAGAMENTO = :LP WHERE ID_SERASA_PEFIN_ITEM = :ID");
            q.ParamByName("ID")->SetAsFloat(ID_SERASA_PEFIN_ITEM);
            q.ParamByName("LP")->SetAsString(BoletoLayout->LocalPagamento.substr(0, 70));
        } else {
            std::string cols, vals;
            for (int i = 1; i <= 8; ++i) {
                cols += ", LINHA_INSTRUCAO_" + std::to_string(i);
                vals += ", :L" + std::to_string(i);
            }
            q.SQL.SetText(
                "INSERT INTO KODRU_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER, NOME_ARQUIVO, "
                "BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA, LINHA_DIGITAVEL" + cols +
                ", MENSAGEM_COMPLETA, QR_CODE_COPIA_COLA, QR_CODE_ID_LOCATION, QR_CODE_LOCATION, QR_CODE_ID_TX, QR_CODE_CHAVE_PIX) "
                "VALUES (KODRU_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :SEQ, :NOME, :B, USER, SYSDATE, :ORIGEM, :VALOR, :JUST, :LD" +
                vals + ", :MSG, :QR, :IDLOC, :LOC, :TXID, :CHAVE)");
            q.ParamByName("SEQ")->SetValue(SequencialTitulo);
            q.ParamByName("ORIGEM")->SetAsString(Origem);
            q.ParamByName("VALOR")->SetAsFloat(Valor);
            q.ParamByName("JUST")->SetAsString(Justificativa);
            q.ParamByName("MSG")->SetAsString(MensagemCompleta.substr(0, 4000));
            q.ParamByName("QR")->SetAsString(Pix.QrCode);
            q.ParamByName("IDLOC")->SetAsString(Pix.idLocation);
            q.ParamByName("LOC")->SetAsString(Pix.Location);
            q.ParamByName("TXID")->SetAsString(Pix.IdTX);
            q.ParamByName("CHAVE")->SetAsString(ChavePix);
        }
        q.ParamByName("B")->SetAsBlob(bytes);
        q.ParamByName("NOME")->SetAsString(nome);
        q.ParamByName("LD")->SetAsString(LinhaDigitavel);
        for (int i = 1; i <= 8; ++i) q.ParamByName("L" + std::to_string(i))->SetAsString(l[std::size_t(i - 1)]);
        q.ExecSQL();
        if (ID_SERASA_PEFIN_ITEM == 0) {
            TQuery u(nullptr);
            u.DatabaseName = "Data_Base";
            u.SQL.SetText("UPDATE KODRU_FIN.TITULO_RECEBER SET LINHA_DIGITAVEL_BOLETO = :LD, QR_CODE_COPIA_COLA = :QR, "
                          "QR_CODE_ID_LOCATION = :IDLOC, QR_CODE_LOCATION = :LOC, QR_CODE_ID_TX = :TXID, "
                          "QR_CODE_CHAVE_PIX = :CHAVE WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ");
            u.ParamByName("LD")->SetAsString(LinhaDigitavel);
            u.ParamByName("QR")->SetAsString(Pix.QrCode);
            u.ParamByName("IDLOC")->SetAsString(Pix.idLocation);
            u.ParamByName("LOC")->SetAsString(Pix.Location);
            u.ParamByName("TXID")->SetAsString(Pix.IdTX);
            u.ParamByName("CHAVE")->SetAsString(ChavePix);
            u.ParamByName("SEQ")->SetValue(SequencialTitulo);
            u.ExecSQL();
        }
        if (propria) db->Commit();
    } catch (...) {
        if (propria && db->InTransaction()) db->Rollback();
        throw;
    }
}

// ------------------------------------------------------------------ stored boletos

std::string TF_eDocImpressaoBoleto::carregarBoleto(const Variant& SequencialTitulo) {
    try {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT NOME_ARQUIVO, BOLETO_IMPRESSO FROM KODRU_FIN.TITULO_RECEBER_BOLETO "
                      "WHERE SEQUENCIAL_TITULO_RECEBER = :SEQ ORDER BY DATA_CRIACAO DESC, ID_TITULO_RECEBER_BOLETO DESC");
        q.ParamByName("SEQ")->SetValue(SequencialTitulo);
        q.Open();
        if (q.IsEmpty()) return "";
        std::string pasta = vs::os::TempFolder();
        if (!pasta.empty() && pasta.back() != '/') pasta += '/';
        std::string nome = Trim(TextoCampo(&q, "NOME_ARQUIVO"));
        // A stored name is a file name only: never a path into another folder.
        nome = std::filesystem::path(nome).filename().string();
        if (nome.empty() || nome == "." || nome == "..") {
            std::string digitos;
            for (char c : DateToStr(Now()) + " " + TimeToStr(Now()))
                if (c >= '0' && c <= '9') digitos += c;
            nome = "Tit" + FloatToStr(SequencialTitulo.AsFloat()) + digitos + ".pdf";
        }
        const std::string caminho = pasta + nome;
        vs::os::WriteAllBytes(caminho, q.FieldByName("BOLETO_IMPRESSO")->Value().AsBytes());
        return caminho;
    } catch (const Exception&) {
        return "";
    }
}

bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(const Variant& SequencialTitulo, bool Visualizar) {
    try {
        std::string arquivo = carregarBoleto(SequencialTitulo);
        if (arquivo.empty()) return false;
        return Visualizar ? AbreArquivo(arquivo) : ImprimeArquivo(arquivo);
    } catch (const Exception&) {
        return false;
    }
}

bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const TStringList& Boletos) {
    try {
        TQuery q(nullptr);
        q.DatabaseName = "Data_Base";
        q.SQL.SetText("SELECT MODO_EMISSAO_DOCUMENTO_EDOC FROM KODRU_RH.FUNCIONARIO WHERE TRIM(USERNAME) = TRIM(USER)");
        q.Open();
        const std::string modo = q.IsEmpty() ? "" : TextoCampo(&q, "MODO_EMISSAO_DOCUMENTO_EDOC");
        if (Boletos.Count() == 0) {
            if (ImpressaoBoletoPelaTelaTituloReceber) throw Exception("Nenhum Boleto a Ser Impresso!");
            Informacao("Nenhum Boleto a Ser Impresso!");
            return true;
        }
        const std::string mesclado = MesclaPDF(Boletos, "Merge.pdf");
        if (modo == "V" || Imprimir == 0)
            AbreArquivo(mesclado);
        else
            ImprimeArquivo(mesclado);
        return true;
    } catch (const Exception&) {
        if (ImpressaoBoletoPelaTelaTituloReceber) throw;
        return false;
    }
}

// ------------------------------------------------------------------ direct print

void TF_eDocImpressaoBoleto::B_ImpressaoLaserClick(TObject*) {
    TTelaEdocBoleto e = TelaEdocBoleto();
    TTelaEdocBoleto n = TelaEdocNativoBoleto();
    const bool avulso = (e.Existe && e.AbaNFeVisivel) || (n.Existe && n.AbaNFeVisivel);
    AbreConsultaBoletos(avulso, "CRITERIO-01", " ORDER BY t.nota_saida ", 0, DataHoraServidor());
    TQuery* q = Q_Impressao_Boleto_Laser;
    if (q->IsEmpty()) Recusa("Não há boletos a serem impressos!");
    ConfereBancoEConta();
    AbreParametrosDaRun();
    for (q->First(); !q->Eof(); q->Next()) {
        if (!PreencheTitulo(0, true)) Abort();
        if (Imprimir != 0)
            BoletoLayout->Imprimir();
        else
            BoletoLayout->Visualizar();
    }
}
