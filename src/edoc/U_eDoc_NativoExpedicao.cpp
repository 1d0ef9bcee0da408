// TF_eDoc_Nativo: the expedition file of an outbound invoice in the customer's own text layout.
#include <fstream>
#include <vector>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Mask.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDoc_Nativo.h"
#include "src/edoc/U_eDoc_NativoComum.h"

using namespace edoc_nativo;

namespace {

std::string g_campoAtual;

bool Comeca(const std::string& s, const char* p) { return AnsiUpperCase(s).rfind(AnsiUpperCase(p), 0) == 0; }
bool TemHora(const std::string& s) { return AnsiUpperCase(s).find("HORA") != std::string::npos; }

std::string Troca(std::string s, char de, char para) {
    for (char& c : s)
        if (c == de) c = para;
    return s;
}

bool EhPontoFlutuante(TField* f) { return f->DataType() == ftFloat || f->DataType() == ftCurrency || f->DataType() == ftBCD; }

// A date in the regional format rewritten with the layout's format; otherwise a mask with "9"
// laid over the text; otherwise the text as it is.
std::string PassoDataMascara(const std::string& texto, const std::string& formato, const std::string& nome,
                             bool soData) {
    TDateTime d;
    if (!Trim(texto).empty() && TryStrToDateTime(Trim(texto), d)) return FormatDateTime(formato, d);
    if (soData) return texto;
    if (formato.find('9') != std::string::npos && !Comeca(nome, "Texto Fixo")) return FormatMaskText(formato, texto);
    return texto;
}

std::string RegraNumero(const std::string& formato, const Variant& v, bool regraNula) {
    if (v.IsNullOrEmpty() && regraNula && !formato.empty() && formato[0] == '9') return " ";
    return TF_eDoc_Nativo::formatarNumeroMascara(formato, v.IsNullOrEmpty() ? Variant(0.0) : v);
}

std::string RegraHora(const std::string& formato, const Variant& v) {
    return TF_eDoc_Nativo::formatarDataMascara(v.IsNullOrEmpty() ? std::string() : v.AsString(), formato);
}

std::string TextoCompleto(TField* f, const std::string& formato) {
    const std::string nome = f->FieldName;
    const Variant v = f->Value();
    if (EhPontoFlutuante(f)) return RegraNumero(formato, v, true);
    std::string t;
    if (Comeca(nome, "Texto Fixo")) t = formato;
    else if (Comeca(nome, "Data")) t = v.IsNullOrEmpty() ? std::string() : v.AsString();
    else if (TemHora(nome)) t = RegraHora(formato, v);
    else if (!formato.empty() && (formato[0] == '0' || formato[0] == '9')) t = RegraNumero(formato, v, false);
    else t = TF_eDoc_Nativo::FormataTextoLayout(formato, v);
    return PassoDataMascara(t, formato, nome, false);
}

// The separator never comes out of a value: the customer's reader would shift every column
// after it.
std::string TextoSeparado(TField* f, const std::string& formato, const std::string& tipo, bool regraNula) {
    const std::string nome = f->FieldName;
    const Variant v = f->Value();
    const char sep = tipo == "P" ? ';' : tipo == "I" ? '|' : ',';
    if (EhPontoFlutuante(f)) return RegraNumero(formato, v, regraNula && tipo != "T");
    std::string t;
    if (Comeca(nome, "Texto Fixo")) t = tipo == "T" ? formato : Troca(formato, sep, ' ');
    else if (Comeca(nome, "Zeros")) t = formato;
    else if (TemHora(nome)) t = RegraHora(formato, v);
    else t = Troca(Troca(v.IsNullOrEmpty() ? std::string() : v.AsString(), ',', '.'), sep, ' ');
    t = PassoDataMascara(t, formato, nome, tipo == "T");
    return tipo == "T" ? Troca(t, ',', '.') : Troca(t, sep, ' ');
}

}  // namespace

const std::string& TF_eDoc_Nativo::CampoLayoutAtual() { return g_campoAtual; }

std::string TF_eDoc_Nativo::formatarNumeroMascara(const std::string& mascara, const Variant& valor) {
    std::string m = SubstituiTexto(Troca(mascara, ',', '.'), "FM", "");
    QueryPtr q = Consulta("SELECT TRIM(LPAD(TO_CHAR(:VALOR,'FM'||:MASCARA),LENGTH(TO_CHAR(:MASCARA)))) FROM DUAL");
    q->ParamByName("VALOR")->SetAsFloat(valor.AsFloat());
    q->ParamByName("MASCARA")->SetAsString(m);
    q->Open();
    const std::string r = q->Fields.Fields(0)->AsString();
    return mascara.find(',') != std::string::npos ? Troca(r, '.', ',') : r;
}

std::string TF_eDoc_Nativo::formatarDataMascara(const std::string& valor, const std::string& mascara) {
    QueryPtr q = Consulta("SELECT TO_CHAR(TO_DATE(:VALOR,'DD/MM/YYYY HH24:MI:SS'),:MASCARA) FROM DUAL");
    q->ParamByName("VALOR")->SetAsString(valor);
    q->ParamByName("MASCARA")->SetAsString(Troca(mascara, ',', '.'));
    q->Open();
    return q->Fields.Fields(0)->AsString();
}

std::string TF_eDoc_Nativo::FormatoLayoutExpedicao(double id_layout) {
    Variant v = BuscaValor("KODRU_VEN.LAYOUT_ARQUIVO_EXP_REC", "FORMATO", "ID_LAYOUT_ARQUIVO_EXP_REC", "", Variant(id_layout));
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

std::string TF_eDoc_Nativo::FormataTextoLayout(const std::string& formato, const Variant& valor) {
    const std::string t = valor.IsNullOrEmpty() || valor.AsString().empty() ? std::string(" ") : valor.AsString();
    const int n = Length(formato);
    if (Length(t) >= n) return Copy(t, 1, n);
    return t + std::string(static_cast<size_t>(n - Length(t)), ' ');
}

void TF_eDoc_Nativo::GeraArquivoLayout(TDataSet& dados, const std::string& tipo, double id_layout,
                                       const std::string& arquivo) {
    std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
    if (!f) throw Exception("Não foi possível criar o arquivo " + arquivo);
    if (tipo != "F" && tipo != "P" && tipo != "I" && tipo != "T") return;
    QueryPtr q = Consulta(
        "SELECT c.formato FROM kodru_ven.layout_exp_rec_campos c WHERE c.id_layout_arquivo_exp_rec = :ID_LAYOUT "
        "ORDER BY c.ordem");
    q->ParamByName("ID_LAYOUT")->SetAsFloat(id_layout);
    q->Open();
    std::vector<std::string> formatos;
    for (q->First(); !q->Eof(); q->Next()) formatos.push_back(Txt(q.get(), "FORMATO"));
    const std::string sep = tipo == "P" ? ";" : tipo == "I" ? "|" : ",";
    for (; !dados.Eof(); dados.Next()) {
        for (int i = 0; i < dados.Fields.Count(); ++i) {
            TField* campo = dados.Fields.Fields(i);
            g_campoAtual = std::to_string(i + 1) + " - " + campo->FieldName;
            const std::string formato = static_cast<size_t>(i) < formatos.size() ? formatos[static_cast<size_t>(i)] : "";
            std::string texto;
            if (tipo == "F") texto = TextoCompleto(campo, formato);
            else if (i == 0 && tipo != "T") texto = Trim(Troca(TextoCompleto(campo, formato), sep[0], ' '));
            else texto = (i == 0 ? "" : sep) + Trim(TextoSeparado(campo, formato, tipo, i == 0));
            f << Utf8ToAnsi(texto);
            f.flush();
        }
        f << "\r\n";
    }
    g_campoAtual.clear();
}
