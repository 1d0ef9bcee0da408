// The emission type of the company's points of sale: the service's NFC-e and NF-e modes asked and
// set for the point-of-sale side of the ERP, the terminals' type and its log rows, and the
// database's date and time on the point-of-sale connection.

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/edoc/U_eDocNFCe.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// tcDBE: the point-of-sale connection the coupon queries use; tcBDE: the main one.
QueryPtr Comando(TTipoConexao conexao, const std::string& sql) {
    // Only the point-of-sale route calls BancoPDV, and it does so before the query is tied to that
    // connection by name; the main route uses "Data_Base" directly.
    if (conexao == tcDBE) BancoPDV();
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = conexao == tcDBE ? ConexaoPDV : "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

// Both mode setters end their failures here, so a caller gets a normal return and only the user
// sees the cause, placed under the fixed first line.
void ErroModo(const std::exception& e) {
    MessageDlg(std::string("Problemas ao alterar Modo!\r") + e.what(), mtError, {mbOK});
}

}  // namespace

// The reply goes back as received, without validaException, so the caller has to read an error
// text in it. An exception raised by Get also reaches the caller.
std::string TEdocNFCe::ConsultaFormaEmissaoNFCE() { return clienteNFCe_.Get("/ManagerAPIWeb/nfce/modo?GetConfig=1"); }

std::string TEdocNFCe::ConsultaFormaEmissaoNFE() { return clienteNFCe_.Get("/ManagerAPIWeb/nfe/modo?GetConfig=1"); }

void TEdocNFCe::SetarModoManagerNFCe(const std::string& tipoEmissao) {
    // The service has its own codes: "1" stays "1", "5" becomes "FSDA" and "9" becomes "10". These
    // are fixed literals, so the value goes into the address without Codifica.
    const std::string modo = tipoEmissao == "1" ? "1" : tipoEmissao == "5" ? "FSDA" : tipoEmissao == "9" ? "10" : "";
    try {
        clienteNFCe_.Get("/ManagerAPIWeb/nfce/modo?modo=" + modo);
    } catch (const std::exception& e) {
        ErroModo(e);
    }
}

void TEdocNFCe::AlterarModoNFeParametros(const std::string& modo) {
    // With no mode chosen, the service is not called and no box appears.
    if (modo.empty()) return;
    try {
        // Only the request drops the hyphen of "FS-DA"; the box below still shows the description
        // as it came in. The text is encoded because it comes from the caller and becomes part of
        // the address.
        clienteNFCe_.Get("/ManagerAPIWeb/nfe/modo?Modo=" + TClienteManagerEdoc::Codifica(modo == "FS-DA" ? "FSDA" : modo));
        // The comparison ignores case, so "Normal" and "NORMAL" both get the plain message; every
        // other description is announced as a contingency.
        if (AnsiUpperCase(modo) != "NORMAL")
            MessageDlg("Modo de Emissão alterado com sucesso para Contingência " + modo + "\r", mtInformation, {mbOK});
        else
            MessageDlg("Modo de Emissão alterado com sucesso para " + modo, mtInformation, {mbOK});
    } catch (const std::exception& e) {
        ErroModo(e);
    }
}

std::string TEdocNFCe::ConsultarStatusNFeParametros() {
    try {
        const std::string r = clienteNFCe_.Get("/ManagerAPIWeb/nfe/status");
        // This test must stay ahead of validaException: an expired certificate has to give an
        // empty text, not an exception. The call is virtual, so a screen may add its own warning
        // here.
        if (CertificadoVencidoNFCe(r)) return std::string();
        clienteNFCe_.validaException(r);
        return r;
    } catch (const std::exception& e) {
        throw Exception(e.what());
    }
}

void TEdocNFCe::AtualizarTipoEmissaoPDVs(const std::string& TipoEmissao, TTipoConexao TipoConexao, double Codigo_Empresa,
                                         const std::string& Motivo_Contingencia, TDateTime Data_Contingencia) {
    // The COMMIT inside the block ends the whole transaction of the session, so earlier
    // uncommitted work on the same connection is committed with it.
    QueryPtr q = Comando(TipoConexao,
                         "BEGIN UPDATE kodru_pdv.pdv SET tipo_emissao = :tipo_emissao, "
                         "contingencia_data = CASE WHEN :data_contingencia IS NULL THEN NULL "
                         "ELSE KODRU_PDV.FORMAT_DATE_PDV(:data_contingencia) END, "
                         "contingencia_motivo = :motivo WHERE codigo_empresa = :codigo_empresa AND ativo = 1; "
                         "COMMIT; END;");
    q->ParamByName("tipo_emissao")->SetAsString(TipoEmissao);
    // The date is bound as text in the layout of DateTimeToStr, which FORMAT_DATE_PDV then
    // receives. A value of 0 is bound as null and the CASE clears the column.
    q->ParamByName("data_contingencia")
        ->SetValue(Data_Contingencia.Value > 0 ? Variant(DateTimeToStr(Data_Contingencia)) : Variant::Null());
    q->ParamByName("motivo")->SetAsString(Motivo_Contingencia);
    q->ParamByName("codigo_empresa")->SetAsFloat(Codigo_Empresa);
    q->ExecSQL();
}

void TEdocNFCe::InserirLogTipoEmissao(double SequencialPDV, double TipoEmissao, double IdUsuario, double CodigoEmpresa,
                                      const std::string& Motivo, const std::string& Usuario,
                                      const std::string& ContingenciaForma, TTipoConexao TipoConexao) {
    // The log date is read from the pdv row, so the terminals must be updated first for the rows
    // to carry the new contingency date; without one, SYSDATE is used. An active terminal that is
    // not ONLINE gets no row here, though AtualizarTipoEmissaoPDVs does change it.
    QueryPtr q = Comando(TipoConexao,
                         "BEGIN INSERT INTO kodru_pdv.pdv_log_tipo_emissao (id_pdv_log_tipo_emissao, sequencial_pdv, data, "
                         "motivo, tipo_emissao, usuario, id_usuario, contingencia_forma) "
                         "SELECT KODRU_PDV.SQ_PDV_LOG_TIPO_EMISSAO.NEXTVAL, p.sequencial_pdv, "
                         "NVL(p.contingencia_data, SYSDATE), "
                         "CASE WHEN p.sequencial_pdv = :sequencial_pdv THEN :motivo ELSE SUBSTR(:motivo_outros, 1, 256) END, "
                         ":tipo_emissao, :usuario, :id_usuario, :contingencia_forma FROM kodru_pdv.pdv p "
                         "WHERE p.ativo = 1 AND p.modo_integracao = 'ONLINE' AND p.codigo_empresa = :codigo_empresa; "
                         "COMMIT; END;");
    q->ParamByName("sequencial_pdv")->SetAsFloat(SequencialPDV);
    q->ParamByName("motivo")->SetAsString(Motivo);
    // For terminal 3 and the reason "Sem internet", the others get "Tipo Emissão Alterado pelo
    // PDV:  3 Motivo: Sem internet". The SUBSTR in the statement cuts this longer text at 256
    // characters.
    q->ParamByName("motivo_outros")
        ->SetAsString("Tipo Emissão Alterado pelo PDV:  " + FloatToStr(SequencialPDV) + " Motivo: " + Motivo);
    q->ParamByName("tipo_emissao")->SetAsFloat(TipoEmissao);
    q->ParamByName("usuario")->SetAsString(Usuario);
    q->ParamByName("id_usuario")->SetAsFloat(IdUsuario);
    q->ParamByName("contingencia_forma")->SetAsString(ContingenciaForma);
    q->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    q->ExecSQL();
}

TDateTime TEdocNFCe::ServerDate() {
    // SYSDATE is the clock of the database host, so a wrong clock on the till does not affect the
    // dates built from it.
    QueryPtr q = Comando(tcDBE, "SELECT SYSDATE \"Data\" FROM DUAL");
    q->Open();
    return q->FieldByName("Data")->AsDateTime();
}

TDateTime TEdocNFCe::fDataServidor() {
    try {
        return ServerDate();
    } catch (const std::exception&) {
        throw Exception("Erro ao buscar a Data Servidor");
    }
}
