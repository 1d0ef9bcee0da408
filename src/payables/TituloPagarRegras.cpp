/*
 * Holds the rules of a payable title as functions that take plain data and answer a value, a state
 * or a refusal. ValorLiquidoTitulo computes what is owed, FragmentosStatus, AplicaOperadorCriterio
 * and ValorCriterio prepare list filters, and EstadoControles decides which controls are usable.
 * The installment functions split a title number, count on from it and project due dates. The
 * modality rules run in two separate passes over one line, both through Regras, and may change
 * that line while they check it.
 */
#include "src/payables/TituloPagarRegras.h"

#include <cctype>
#include <cmath>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"

namespace vs::payables {

// ---------------------------------------------------------------- net value

double ValorLiquidoTitulo(const TDadosLiquido& t, TDateTime Hoje) {
    // A settled title owes nothing, whatever its other amounts say.
    if (t.Liquidado) return 0;
    double hoje = std::floor(Hoje);
    double base = t.Abatimento > 0 ? t.Valor - t.Abatimento : t.Valor;
    double venc = std::floor(t.VencimentoOriginal);
    // On a Monday a due date on the weekend just past counts as due that Monday.
    if (DayOfWeek(hoje) == 2 && venc > 0) {
        // DayOfWeek counts Sunday as 1 and Saturday as 7. With a due date on Saturday, day 100,
        // and today Monday, day 102, venc becomes 102, hoje > venc is false and neither fine nor
        // interest is charged.
        if (DayOfWeek(venc) == 7) venc += 2;
        else if (DayOfWeek(venc) == 1) venc += 1;
    }
    double multa = hoje > venc && t.Multa > 0 ? t.Multa : 0;
    // The fine above is charged once, the interest per day late: 5 days at 0.30 make 1.50. On the
    // due day itself both are 0.
    double juros = hoje > venc && t.MoraDiaria > 0 ? (hoje - venc) * t.MoraDiaria : 0;
    double jurosFixos = t.ValorJuros > 0 ? t.ValorJuros : 0;
    double desconto = 0;
    // The discount still holds on its last day. A percentage is taken from the full Valor, not
    // from base: 2% of 1000 is 20 even when there is a rebate.
    if (t.DataDesconto > 0 && std::floor(t.DataDesconto) >= hoje && t.Desconto > 0)
        desconto = t.TipoDesconto != "%" ? t.Desconto : t.Desconto / 100.0 * t.Valor;
    // Read again from the title because venc may have been moved to Monday; days paid early are
    // counted to the real due date.
    double vencOriginal = std::floor(t.VencimentoOriginal);
    double descontoDiario =
        t.VencimentoOriginal > 0 && vencOriginal > hoje && t.DescontoDiario > 0 ? t.DescontoDiario * (vencOriginal - hoje) : 0;
    double bruto = base + multa + juros + jurosFixos;
    double liquido;
    // Without a rebate both discounts add up; with one they exclude each other and the dated
    // discount wins. For Valor 1000, Desconto 20 and a daily discount worth 5, the result is 975;
    // with Abatimento 100 it is 880.
    if (t.Abatimento <= 0)
        liquido = bruto - desconto - descontoDiario;
    else
        liquido = desconto <= 0 ? bruto - descontoDiario : bruto - desconto;
    return liquido + t.TaxaBoleto;
}

// ---------------------------------------------------------------- list criteria

std::vector<std::string> FragmentosStatus(bool A, bool L, bool V, bool TemChave) {
    // An empty list means no status fragment applies. That is the answer when the search has a
    // key, and also when all three flags or none of them are set, which fall through to the end.
    if (TemChave) return {};
    if (A && !L && !V) return {"CRITERIO-A", "CRITERIO-B"};
    if (A && L && !V) return {"CRITERIO-F"};
    if (A && !L && V) return {"CRITERIO-A"};
    if (!A && L && !V) return {"CRITERIO-D"};
    if (!A && L && V) return {"CRITERIO-C"};
    if (!A && !L && V) return {"CRITERIO-A", "CRITERIO-C"};
    return {};
}

// Rewrites the comparison inside each marked stretch of the SQL and copies the rest unchanged.
// With Operador "Contendo", a stretch holding "A.NOME = :NOME" comes out as "A.NOME LIKE :NOME".
std::string AplicaOperadorCriterio(const std::string& Sql, const std::string& Fragmento, const std::string& Operador) {
    const std::string inicio = "/*" + Fragmento + "(I)*/", fim = "/*" + Fragmento + "(F)*/";
    // Three operators share LIKE; what tells them apart is where ValorCriterio puts the percent
    // signs, so both functions must be given the same Operador.
    const std::string op = (Operador == "Contendo" || Operador == "Iniciado" || Operador == "Finalizado") ? "LIKE" : Operador;
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t a = Sql.find(inicio, pos);
        if (a == std::string::npos) break;
        size_t b = Sql.find(fim, a + inicio.size());
        // A start marker without its end marker stops the search, and the remaining text is
        // appended as it stands.
        if (b == std::string::npos) break;
        std::string trecho = Sql.substr(a, b - a);
        // The condition compares a column with the fragment's parameter: "= :NAME".
        for (size_t i = 0; i + 1 < trecho.size(); ++i) {
            if (trecho[i] != '=') continue;
            size_t j = trecho.find_first_not_of(' ', i + 1);
            // Only an equals sign followed by a parameter counts, so a join such as "A.ID = B.ID"
            // is passed over, and so are "<=", ">=" and "!=". The first match ends the search in
            // this stretch.
            if (j != std::string::npos && trecho[j] == ':' && (i == 0 || (trecho[i - 1] != '<' && trecho[i - 1] != '>' && trecho[i - 1] != '!'))) {
                trecho.replace(i, 1, op);
                break;
            }
        }
        out += Sql.substr(pos, a - pos) + trecho;
        // Continues at the end marker, which is then copied along with the text that follows it.
        pos = b;
    }
    return out + Sql.substr(pos);
}

std::string ValorCriterio(const std::string& Texto, int Caixa, const std::string& Operador) {
    std::string v = Caixa == 0 ? AnsiUpperCase(Texto) : Caixa == 1 ? AnsiLowerCase(Texto) : Texto;
    // Trimmed before the percent signs are added, or blanks would become part of the pattern. "
    // abc " with Caixa 0 and "Iniciado" gives "ABC%".
    v = Trim(v);
    if (Operador == "Contendo") return "%" + v + "%";
    if (Operador == "Iniciado") return v + "%";
    if (Operador == "Finalizado") return "%" + v;
    return v;
}

// ---------------------------------------------------------------- control states

TEstadoControles EstadoControles(const TEntradaControles& e) {
    // The state is built in layers, and a later layer overwrites an earlier one: defaults, mode
    // and approval, editable or view, then the rules by origin and invoice. Moving a block changes
    // which rule wins, so keep the order when adding one.
    TEstadoControles c;
    const std::string& o = e.Origem;
    const bool insercao = e.Modo == TModoTitulo::Insercao;
    const bool edicao = e.Modo == TModoTitulo::Edicao;
    // As designed: every header and document control usable except the emission date.
    c.Empresa = c.Local = c.Especie = c.Numero = c.VencimentoOriginal = c.Vencimento = c.Moeda = c.Valor = true;
    c.Fornecedor = c.Desconto = c.TipoDesconto = c.DataDesconto = c.Juros = c.TaxaBoleto = true;
    c.ObservacaoEditavel = c.ObservacaoPagForEditavel = true;
    c.DistribuicaoAdiciona = c.DistribuicaoModifica = c.DistribuicaoExclui = c.Parcela = true;
    c.ModalidadeModifica = c.ModalidadeExclui = c.OcorrenciaAdiciona = c.OcorrenciaExclui = c.Anexos = true;
    c.Origem = o != "O";
    c.NovoTitulo = o != "T";
    c.AbaNotaEntrada = o == "M" || o == "T" || o == "A";

    // Data replication closes the company field and marks it read-only. It is called again in
    // several branches so that none of them leaves the company open by accident of its own
    // assignments.
    auto regraEmpresa = [&] {
        c.Empresa = !e.ReplicacaoDados;
        c.EmpresaSomenteLeitura = e.ReplicacaoDados;
    };
    // Mode and approval.
    const bool aprovado = e.SituacaoAprovacao == "A" || e.SituacaoAprovacao == "V";
    // Approval matters only outside insertion. Both "A" and "V" count as approved here, although
    // the forecast rule further down treats "V" like "N".
    if (insercao) {
        c.Empresa = c.Especie = c.Numero = c.VencimentoOriginal = c.Vencimento = c.Moeda = c.Valor = c.Fornecedor = true;
    } else if (e.AprovacaoPagamento && !aprovado) {
        c.Especie = c.Numero = c.VencimentoOriginal = c.Vencimento = c.Moeda = c.Valor = c.Fornecedor = true;
        c.Desconto = c.TipoDesconto = c.DataDesconto = true;
        regraEmpresa();
    } else if (e.AprovacaoPagamento && aprovado) {
        if (o != "P") {
            c.Local = c.Especie = c.DataEmissao = c.VencimentoOriginal = c.Vencimento = c.Moeda = c.Valor = c.Fornecedor = false;
            c.Numero = true;
            c.AbaNotaEntrada = true;
            c.ObservacaoEditavel = c.ObservacaoPagForEditavel = true;
            c.Desconto = c.TipoDesconto = c.DataDesconto = false;
        } else {
            c.Especie = c.Numero = c.VencimentoOriginal = c.Vencimento = c.Moeda = c.Valor = true;
            c.AbaNotaEntrada = false;
        }
        regraEmpresa();
        // A negative value means there is no answer for this user, and the distribution controls
        // then keep what they had.
        if (e.AlterarDistribuicaoUsuario >= 0) {
            bool pode = e.AlterarDistribuicaoUsuario != 0;
            c.DistribuicaoAdiciona = c.DistribuicaoModifica = c.DistribuicaoExclui = pode;
            c.AlteraDistribuicao = pode;
        }
    }
    // Editable or view.
    if (e.AtivaOuDesativa) {
        // Kind, due dates, value and supplier are not set in this branch, so the decision of the
        // approval step stays in force for them.
        regraEmpresa();
        c.Local = c.Parcela = c.DistribuicaoAdiciona = c.DistribuicaoModifica = c.DistribuicaoExclui = true;
        c.Moeda = c.Juros = c.OcorrenciaAdiciona = c.OcorrenciaExclui = true;
        c.ObservacaoEditavel = c.ObservacaoPagForEditavel = true;
        c.Numero = c.TaxaBoleto = c.Anexos = true;
    } else {
        c.Local = false;
        c.Parcela = true;
        // In view mode the three distribution controls follow the permission recorded in the
        // approval step.
        c.DistribuicaoAdiciona = c.DistribuicaoModifica = c.DistribuicaoExclui = c.AlteraDistribuicao;
        c.NovoTitulo = false;
        c.Moeda = c.Juros = c.TaxaBoleto = false;
        regraEmpresa();
        // With this permission the main fields can be changed even in view mode; currency,
        // interest and boleto fee stay closed either way.
        bool v = e.AlteraTituloPagar;
        c.Especie = c.Fornecedor = c.VencimentoOriginal = c.Vencimento = c.Valor = v;
        c.Desconto = c.TipoDesconto = c.DataDesconto = v;
        c.ObservacaoEditavel = v;
        c.ObservacaoPagForEditavel = false;
        c.Numero = v;
        if (!v) c.DataEmissao = false;
    }
    // Currency lock once paid.
    if (c.Moeda) c.Moeda = !e.TemPagamentos;
    // A new title needs a company to be chosen, so this undoes what regraEmpresa did for
    // replication in the branches above.
    if (insercao) {
        c.Empresa = true;
        c.EmpresaSomenteLeitura = false;
    }
    // Payroll titles: nearly everything locked.
    if (o == "L") {
        // Only the closing of fields is stated here; distribution, modality and attachment
        // controls keep the result of the earlier layers.
        c.Numero = c.Fornecedor = c.Local = c.Especie = c.Empresa = c.Moeda = c.Valor = c.Juros = false;
        c.TaxaBoleto = c.DataEmissao = c.VencimentoOriginal = c.Vencimento = c.DataDesconto = false;
        c.ObservacaoEditavel = c.TipoDesconto = c.Desconto = c.Origem = false;
        c.ObservacaoPagForEditavel = true;
    }
    // Advances.
    if (o == "A") c.Origem = c.Fornecedor = c.Parcela = false;
    // Closed invoice or tax title: only distribution and modality lines may be modified.
    if (e.NotaEntradaFechada || e.TemTributacaoEntrada) {
        // These three are saved because the reset below wipes the whole state, and they do not
        // belong to the lock. What is not set again afterwards takes the defaults of the struct.
        bool aba = c.AbaNotaEntrada, alteraDist = c.AlteraDistribuicao, novo = c.NovoTitulo;
        c = TEstadoControles{};
        c.AbaNotaEntrada = aba;
        c.AlteraDistribuicao = alteraDist;
        c.NovoTitulo = novo;
        c.DistribuicaoModifica = c.ModalidadeModifica = true;
        // A title locked only by its taxes keeps more than one with a closed invoice: notes,
        // removal of modality lines and occurrences.
        if (!e.NotaEntradaFechada) {
            c.ObservacaoEditavel = c.ObservacaoPagForEditavel = true;
            c.ModalidadeExclui = c.OcorrenciaAdiciona = c.OcorrenciaExclui = true;
        }
    }
    // Forecasts not yet approved may still be reshaped into other expenses.
    if (edicao && o == "P" && (e.SituacaoAprovacao == "N" || e.SituacaoAprovacao == "V")) {
        // Placed after the closed-invoice reset, so a forecast being edited gets these fields back
        // even when that reset has run.
        c.VencimentoOriginal = c.Vencimento = c.Valor = c.Numero = c.Especie = true;
        c.ObservacaoEditavel = c.ObservacaoPagForEditavel = true;
        c.DistribuicaoAdiciona = c.DistribuicaoModifica = c.DistribuicaoExclui = true;
        c.Origem = true;
    }
    // Invoice titles keep the invoice's company and supplier.
    if (o == "M") c.Empresa = c.Fornecedor = false;
    // Replaces every earlier value of the emission date, so this one setting alone decides, for
    // payroll titles too.
    c.DataEmissao = e.HabilitarDataEmissao;
    // A title paid by compensating a customer's receivables names the sales order behind them.
    c.PainelOrdemVenda = e.LiquidadoContraRecebiveis;
    return c;
}

// ---------------------------------------------------------------- installments

TNumeroDividido DivideNumeroTitulo(const std::string& Numero) {
    // Slash and dash separate alike, so only one sign has to be searched. "123-2/A" becomes
    // "123-2-A" and splits into Prefixo "123", Parcela "2" and Sufixo "A".
    std::string n = SubstituiTexto(Numero, "/", "-");
    // positions from 1, 0 when absent
    auto posicao = [&](int ocorrencia) {
        int vistas = 0, i = 1;
        // Counts code points, not bytes, so an accented letter before the dash takes up one
        // position.
        for (char32_t ch : Utf8ToUtf32(n)) {
            if (ch == U'-' && ++vistas == ocorrencia) return i;
            ++i;
        }
        return 0;
    };
    // p1 is the first character after the first dash and p2 the last one before the second. For
    // "123-2-A" both are 5. Without a second dash p2 is -1, which is below p1 and makes Parcela
    // run to the end.
    int p1 = posicao(1) + 1, p2 = posicao(2) - 1;
    TNumeroDividido d;
    if (p1 - 2 >= 1) d.Prefixo = Copy(n, 1, p1 - 2);
    if (p2 > 0) d.Sufixo = Copy(n, p2 + 2, Length(n));
    d.Parcela = Trim(p2 < p1 ? Copy(n, p1, Length(n)) : Copy(n, p1, p2 - p1 + 1));
    if (d.Parcela.empty()) d.Parcela = "1";
    return d;
}

int ContadorInicialParcela(const TNumeroDividido& n) {
    int v;
    // Continues after the installment in the number: "2" gives 3. Text that is not a number starts
    // the count at 1.
    return TryStrToInt(n.Parcela, v) ? v + 1 : 1;
}

std::string NumeroParcela(const TNumeroDividido& n, int Contador) {
    // Puts the number together again with the slash before the suffix: "123", 3 and "A" give
    // "123-3/A".
    std::string s = n.Prefixo + "-" + std::to_string(Contador);
    if (!n.Sufixo.empty()) s += "/" + n.Sufixo;
    return s;
}

TDateTime AdicionaMeses(TDateTime Data, int Meses) {
    Word a, m, d;
    DecodeDate(Data, a, m, d);
    // A date on the last day of its month stays on the last day: 30 April plus one month is 31
    // May, where IncMonth alone would give 30 May.
    bool ultimo = d == DaysInAMonth(a, m);
    TDateTime r = IncMonth(DateOf(Data), Meses);
    if (ultimo) {
        Word a2, m2, d2;
        DecodeDate(r, a2, m2, d2);
        r = EncodeDate(a2, m2, DaysInAMonth(a2, m2));
    }
    return r;
}

std::vector<TDateTime> VencimentosParcelas(TModoVencimento Modo, TDateTime Primeira, int N, int Prazo) {
    std::vector<TDateTime> v;
    TDateTime d = DateOf(Primeira);
    for (int i = 1; i <= N; ++i) {
        // Day projection adds up, so the first result is already Prazo days after Primeira. The
        // fixed day is counted from Primeira each time: 30 January gives 28 February, then 30
        // March, while counting from 28 February would give 31 March. In other modes the date
        // repeats.
        if (Modo == TModoVencimento::ProjecaoDias) d += Prazo;
        else if (Modo == TModoVencimento::DiaFixo) d = AdicionaMeses(DateOf(Primeira), i);
        v.push_back(d);
    }
    return v;
}

// ---------------------------------------------------------------- files and numbers

std::string ExtensaoArquivo(const std::string& NomeArquivo) {
    // Takes what follows the last dot and keeps letters and digits in lower case: "Nota.P-DF"
    // gives "pdf". A name without a dot, or ending in one, gives empty text.
    size_t p = NomeArquivo.find_last_of('.');
    if (p == std::string::npos) return "";
    std::string e;
    for (char ch : NomeArquivo.substr(p + 1))
        if (std::isalnum(static_cast<unsigned char>(ch))) e += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return e;
}

std::string LimpaNomeArquivo(const std::string& NomeArquivo) {
    size_t p = NomeArquivo.find_last_of('.');
    std::string ext, base = NomeArquivo;
    if (p != std::string::npos) {
        std::string bruta = NomeArquivo.substr(p);  // with its dot
        base = SubstituiTexto(NomeArquivo, bruta, "");
        // The same filter as in ExtensaoArquivo, except that case is kept, so the type that was
        // checked is also the type of the file written.
        for (char ch : bruta.substr(1))
            if (std::isalnum(static_cast<unsigned char>(ch))) ext += ch;
        if (!ext.empty()) ext = "." + ext;
    }
    static const std::string trocar = " \"%*,./:<>?\\|";
    // Slashes are replaced as well, so the name cannot bring folders into the path. The signs are
    // all ASCII, which leaves the bytes of accented UTF-8 letters untouched.
    for (char& ch : base)
        if (trocar.find(ch) != std::string::npos) ch = '_';
    // A name with nothing left before its extension still needs one: ".pdf" becomes "anexo.pdf".
    if (base.empty() || base == "_") base = "anexo" + base;
    return base + ext;
}

std::string LimpaNumeroTitulo(const std::string& Numero) {
    static const std::u32string ponto = U"$@^`~ª´º";
    static const std::pair<std::u32string, char32_t> vogais[] = {
        {U"ÀÁÂÃÄ", U'A'}, {U"àáâãä", U'a'}, {U"ÈÉÊË", U'E'}, {U"èéêë", U'e'}, {U"ÌÍÎÏ", U'I'},
        {U"ìíîï", U'i'},  {U"ÒÓÔÕÖ", U'O'}, {U"òóôõö", U'o'}, {U"ÙÚÛÜ", U'U'}, {U"ùúûü", U'u'}};
    std::u32string out;
    // Works on code points because the accented letters take several bytes in UTF-8. "Nº12É"
    // becomes "N.12E"; a character in neither table is kept.
    for (char32_t ch : Utf8ToUtf32(Numero)) {
        if (ponto.find(ch) != std::u32string::npos) ch = U'.';
        for (const auto& [de, para] : vogais)
            if (de.find(ch) != std::u32string::npos) ch = para;
        out += ch;
    }
    return Utf32ToUtf8(out);
}

bool RateioConfere(double ValorTitulo, double SomaLinhas) {
    // Compares the amounts as text with two decimals, so the tiny remainder of adding doubles does
    // not count as a difference.
    return FormatFloat("##,###,###,##0.00", ValorTitulo) == FormatFloat("##,###,###,##0.00", SomaLinhas);
}

}  // namespace vs::payables

namespace vs::payables {

namespace {

int NumeroModalidade(const std::string& m) {
    int v = 0;
    // Works by number, so "05" and "5" are the same modality. Empty or other text gives -1, which
    // is in none of the lists below.
    return TryStrToInt(Trim(m), v) ? v : -1;
}

bool Em(int v, std::initializer_list<int> l) {
    for (int x : l)
        if (x == v) return true;
    return false;
}

// Rounding through text gives equal amounts the same double, which is what allows the exact
// comparisons in Regras.
double Centavos(double v) { return StrToFloat(FormatFloat("0.00", v)); }

}  // namespace

TRecusaModalidade Regras(TLinhaModalidade& l, const TContextoModalidade& c, bool PorBanco);

bool CnpjValido(const std::string& Cnpj) {
    std::string d = SomenteNumeros(Cnpj);
    // Punctuation is already gone. Fourteen zeros have to be refused here, since their sum is 0
    // and both check digits would match.
    if (d.size() != 14 || d == std::string(14, d[0])) return false;
    auto dv = [&](int n) {
        static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        // The offset aligns the weights to the right: 12 digits start at weight 5, 13 digits at
        // weight 6, and both end at 2. The second check digit thus covers the first.
        for (int i = 0; i < n; ++i) soma += (d[static_cast<size_t>(i)] - '0') * pesos[i + 13 - n];
        int r = soma % 11;
        // For a remainder of 0 or 1 the subtraction would give 11 or 10, which is not a digit.
        return r < 2 ? 0 : 11 - r;
    };
    return dv(12) == d[12] - '0' && dv(13) == d[13] - '0';
}

bool CpfValido(const std::string& Cpf) {
    std::string d = SomenteNumeros(Cpf);
    // Repeated digits pass the arithmetic and must be refused apart: for eleven ones the sum is
    // 54, and 540 % 11 is 1, the very digit expected.
    if (d.size() != 11 || d == std::string(11, d[0])) return false;
    auto dv = [&](int n) {
        int soma = 0;
        // Weights fall from n + 1 to 2, so from 10 for the first check digit and from 11 for the
        // second.
        for (int i = 0; i < n; ++i) soma += (d[static_cast<size_t>(i)] - '0') * (n + 1 - i);
        int r = soma * 10 % 11;
        return r == 10 ? 0 : r;
    };
    return dv(9) == d[9] - '0' && dv(10) == d[10] - '0';
}

TRecusaModalidade RegrasModalidadePorBanco(TLinhaModalidade& l, const TContextoModalidade& c) { return Regras(l, c, true); }
TRecusaModalidade RegrasModalidade(TLinhaModalidade& l, const TContextoModalidade& c) { return Regras(l, c, false); }

// PorBanco chooses one of two separate sets of rules, and the first refusal ends the check. The
// line is changed along the way, so even a refused line may come back with altered fields.
TRecusaModalidade Regras(TLinhaModalidade& l, const TContextoModalidade& c, bool PorBanco) {
    auto recusa = [](const std::string& m, bool erro) { return TRecusaModalidade{true, erro, m}; };
    const int mod = NumeroModalidade(l.Modalidade);
    const int banco = l.BancoModalidade;
    auto documento = [&]() -> TRecusaModalidade {
        if (!c.ValidarCnpjCpf) return {};
        // With name and document both blank there is no payee to check. A name alone is refused,
        // since its document is then missing. Any person type other than "J" is checked as CPF.
        if (Trim(l.RazaoFavorecido).empty() && Trim(l.CnpjCpfFavorecido).empty()) return {};
        if (l.TipoPessoaFavorecido == "J") {
            if (Trim(l.CnpjCpfFavorecido).empty() || !CnpjValido(l.CnpjCpfFavorecido)) return recusa("CNPJ do Favorecido inválido !", true);
        } else if (Trim(l.CnpjCpfFavorecido).empty() || !CpfValido(l.CnpjCpfFavorecido)) {
            return recusa("CPF do Favorecido inválido !", true);
        }
        return {};
    };
    auto contaDoisDigitos = [&] {
        if (l.TipoConta == "1") l.TipoConta = "01";
        else if (l.TipoConta == "2") l.TipoConta = "02";
    };
    auto pix = [&](bool bradesco) -> TRecusaModalidade {
        auto chaveVazia = [&] { return !l.TipoChave.empty() && l.ChavePix.empty(); };
        auto email = [&] { return l.TipoChave == "02" && l.ChavePix.find('@') == std::string::npos; };
        auto cpf = [&] {
            size_t n = static_cast<size_t>(Length(Trim(l.ChavePix)));
            return l.TipoChave == "03" && n != 14 && n != 11;
        };
        // Must come first: an empty key has no "@" and the wrong length, so it would otherwise be
        // reported as a format error.
        if (chaveVazia()) return recusa("O tipo de chave está marcado, necessário informar a chave pix.", false);
        if (!bradesco) contaDoisDigitos();
        if (email()) return recusa("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", true);
        if (cpf()) return recusa("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.", true);
        if (bradesco) {
            contaDoisDigitos();
            // Bank 237 also requires the account type here, which bank 341 does not.
            if (l.TipoChave.empty() || l.ChavePix.empty() || l.TipoConta.empty() || l.FinalidadeDoc.empty())
                return recusa("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                              "modalidade 45.\r\nFavor Verificar!",
                              false);
        } else if (l.TipoChave.empty() || l.ChavePix.empty() || l.FinalidadeDoc.empty()) {
            return recusa("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!",
                          false);
        }
        return {};
    };
    auto qrcode = [&](bool bradesco) -> TRecusaModalidade {
        contaDoisDigitos();
        if (bradesco && (l.PixQrCode.empty() || l.TipoConta.empty() || l.FinalidadeDoc.empty()))
            return recusa("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!",
                          false);
        if (!bradesco && (l.PixQrCode.empty() || l.FinalidadeDoc.empty()))
            return recusa("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!", false);
        return {};
    };
    auto boleto = [&]() -> TRecusaModalidade {
        if (Trim(l.CodigoBarraBoleto).empty())
            return recusa("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.", true);
        // A date of 0 means that the field was not filled in.
        if (l.VencimentoBoleto == 0) return recusa("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.", true);
        if (l.PagamentoBoleto == 0) return recusa("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.", true);
        return {};
    };
    TRecusaModalidade r;
    // This half returns before the value and account rules, so passing it says nothing about them.
    // A bank without a branch here is accepted.
    if (PorBanco) {
        // 1. by paying bank
        if (banco == 237) {
            if (mod == 45 && (r = pix(true)).Recusa) return r;
            if (mod == 47 && (r = qrcode(true)).Recusa) return r;
            if ((r = documento()).Recusa) return r;
        } else if (banco == 399) {
            if (NumeroModalidade(l.FinalidadeDoc) != 22 && (r = documento()).Recusa) return r;
        } else if (banco == 1) {
            // The listed modalities need no payee document; an unreadable one is -1, is not in the
            // list and is therefore checked.
            if (!Em(mod, {11, 16, 17, 18, 21, 22, 23, 24}) && (r = documento()).Recusa) return r;
        } else if (banco == 275) {
            if (!Em(mod, {16, 17, 18, 22, 23, 24, 25, 26, 27}) && (r = documento()).Recusa) return r;
        } else if (banco == 409) {
            if (!Em(mod, {5, 6, 7}) && (r = documento()).Recusa) return r;
        } else if (banco == 341) {
            if (!Em(mod, {16, 17, 18, 19, 22, 25, 27, 28}) && (r = documento()).Recusa) return r;
            if (mod == 45 && (r = pix(false)).Recusa) return r;
            if (mod == 47 && (r = qrcode(false)).Recusa) return r;
        }
        return {};
    }
    // 4. the boleto's value must be one of the title's amounts
    if (l.BancoFornecedor != 33 && Centavos(l.ValorDocumento) > 0) {
        // A boleto value of 0 is not compared. Otherwise one match is enough: 150.00 passes if the
        // updated amount is 150.00, even when the title's own value is 140.00.
        double v = Centavos(l.ValorDocumento);
        if (v != Centavos(c.ValorTitulo) && v != Centavos(c.ValorAberto) && v != Centavos(c.ValorAtualizado))
            return recusa("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!", false);
    }
    // 5. Bradesco credit account digits
    if (l.BancoFornecedor == 237 && l.Modalidade == "31") {
        if (l.ContaFornecedor.find_first_of(".-") != std::string::npos)
            return recusa("Atenção! A Conta Corrente informada(" + l.ContaFornecedor +
                              ") possui caracteres especiais. Verifique o cadastro de Entidades!",
                          false);
        // Derived only after the separators have been ruled out above, and it replaces the digits
        // the line had.
        l.DigitoAgencia = DigitoAgenciaConta(l.AgenciaFornecedor);
        l.DigitoConta = DigitoAgenciaConta(l.ContaFornecedor);
    }
    // 6.
    if (l.BancoModalidadeNulo) return recusa("É necessário informar o Banco! ", true);
    // 7.-11.
    if (banco == 399) {
        // These two lists depend on the payee's bank in opposite ways: the first needs the paying
        // bank itself, the second a different one.
        if (Em(mod, {1, 2, 5, 7, 34, 30}) && l.BancoFornecedor != banco)
            return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco", false);
        if (Em(mod, {3, 31}) && l.BancoFornecedor == banco)
            return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes", false);
    } else if (banco == 409) {
        if (Em(mod, {2, 3, 4}) && l.BancoFornecedor != 409)
            return recusa("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.", false);
    } else if (banco == 33) {
        // Not a refusal: the bar code is dropped from the line without a message.
        if (!Em(mod, {11, 30, 31})) l.CodigoBarraBoleto.clear();
    } else if (banco == 237 && c.LeiautePagFor == "CNAB 240") {
        // The comma joins both assignments under the one condition, so the bank code and its null
        // mark change together, and a code already present is kept.
        if (l.CodigoBancoNulo) l.CodigoBanco = banco, l.CodigoBancoNulo = false;
        if (l.Modalidade == "11" && (r = boleto()).Recusa) return r;
    } else if (banco == 756) {
        // The document is checked in this half because the pass by bank has no branch for 756.
        if ((r = documento()).Recusa) return r;
        if (l.CodigoBancoNulo) l.CodigoBanco = banco, l.CodigoBancoNulo = false;
        if (l.Modalidade == "11" && (r = boleto()).Recusa) return r;
        // Reached only when nothing was refused; the mark is set here but not taken back for
        // modality "16".
        if (l.Modalidade != "16") l.LimpaTributoInss = true;
    }
    return {};
}

}  // namespace vs::payables
