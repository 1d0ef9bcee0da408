// The cargo contract ICargas: what it registers, the requests it writes and the replies it reads.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "platform/net/SoapClient.h"
#include "src/soap_contracts/SoapContracts.h"
#include "src/soap_contracts/WSCargas.h"
#include "tests/src/soap_contracts/ContractTestSupport.h"

using namespace vs::soap;

namespace {

using namespace contract_test;

using CargasContract = TContractTest<WSCargas>;

// Wraps one argument as the argument list of an operation that takes a single parameter. The value
// is moved in because a braced vector initializer would have to copy it, and a value may own a
// whole record tree.
std::vector<TSoapValue> Args(TSoapValue a) {
  std::vector<TSoapValue> v;
  v.push_back(std::move(a));
  return v;
}

}  // namespace

// ---------------------------------------------------------------- what is registered

TEST_F(CargasContract, DeclaresAndRegistersTheStatedNumberOfTypes) {
  // The four kinds add up to the total: 234 records + 234 element classes + 89 lists + 91
  // enumerations = 648. A type added to the contract has to move one of these numbers and the
  // total together.
  const auto& n = C().Counts();
  EXPECT_EQ(n.Records, 234);
  EXPECT_EQ(n.ElementClasses, 234);
  EXPECT_EQ(n.Lists, 89);
  EXPECT_EQ(n.Enums, 91);
  EXPECT_EQ(n.TypeEntries(), 648);
  EXPECT_EQ(n.ItemNames, 117);

  const auto entries = RemClassRegistry().Entries("WSCargas");
  ASSERT_EQ(entries.size(), 648u);
  // These tallies are taken from the registry itself, so the loop checks the registered entries
  // independently of the contract's own counts above.
  int classes = 0, extRecords = 0, extElements = 0, extLists = 0, extEnums = 0, suffix2 = 0;
  size_t propNames = 0;
  std::set<std::string> classesWithItems;
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto* e : entries) {
    // The set folds entries that share a namespace and XML name. The 648 entries leave 414 pairs,
    // which is 234 + 89 + 91, the number to expect when each element class repeats the pair of its
    // record class.
    pairs.emplace(e->URI, e->XMLName());
    propNames += e->PropNames.size();
    if (!e->PropNames.empty()) classesWithItems.insert(e->Name);
    if (e->IsClass) {
      ++classes;
      // The cast relies on the IsClass test just above it, since list and enumeration entries
      // carry other kinds of type information in Info.
      const auto* r = static_cast<const TRecordType*>(e->Info);
      // A class with a base is counted as an element class and one without a base as a record
      // class. The same test on Base separates the two in the namespace test below.
      if (r->Base) {
        extElements += !e->ExtName.empty();
      } else {
        extRecords += !e->ExtName.empty();
        // The comparison binds before the addition, so each match adds 1. A class such as Pedido7,
        // whose XML name is Pedido, does not match, because only the ending "2" is counted here:
        // 199 of the 234 record classes have it.
        suffix2 += e->Name == e->XMLName() + "2";
      }
    } else if (e->Info->Kind == TTypeKind::List) {
      extLists += !e->ExtName.empty();
    } else {
      extEnums += !e->ExtName.empty();
    }
  }
  EXPECT_EQ(classes, 468);
  EXPECT_EQ(pairs.size(), 414u);
  EXPECT_EQ(propNames, 117u);
  // The 117 item names are spread over 67 classes, so some classes name the items of more than one
  // list member.
  EXPECT_EQ(classesWithItems.size(), 67u);
  EXPECT_EQ(extRecords, 234);  // every record class under its XML name
  EXPECT_EQ(extElements, 19);
  EXPECT_EQ(extLists, 13);
  EXPECT_EQ(extEnums, 1);  // UnidadeMedida2
  EXPECT_EQ(suffix2, 199);
}

TEST_F(CargasContract, TypesLiveInTheirNamespaces) {
  struct TCase {
    const char* ns;
    int records, lists, enums;
  };
  // The enumeration column adds up to 91, so it covers every registered enumeration. The record
  // column adds up to 163 of the 234 and the list column to 56 of the 89, so a record or list in a
  // namespace without a row goes unnoticed here and shows up in the totals of the previous test.
  const TCase cases[] = {
      {"Dominio.Enumeradores", 0, 0, 20},
      {"Dominio.ObjetosDeValor", 5, 1, 0},
      {"Dominio.ObjetosDeValor.Embarcador.CTe", 30, 17, 0},
      {"Dominio.ObjetosDeValor.Embarcador.Carga", 33, 16, 0},
      {"Dominio.ObjetosDeValor.Embarcador.Enumeradores", 0, 1, 70},
      {"Dominio.ObjetosDeValor.Embarcador.Pedido", 12, 5, 0},
      {"Dominio.ObjetosDeValor.Enumerador", 0, 0, 1},
      {"Dominio.ObjetosDeValor.WebService.Carga", 40, 12, 0},
      {"Dominio.ObjetosDeValor.WebService.Carga.Resumo", 3, 2, 0},
      {"Dominio.ObjetosDeValor.WebService.Rest.Veduraze", 2, 2, 0},
      {"VIZ.WebService", 38, 0, 0},
  };
  const auto entries = RemClassRegistry().Entries("WSCargas");
  for (const auto& c : cases) {
    int records = 0, lists = 0, enums = 0;
    for (const auto* e : entries) {
      // The whole URI is compared, not a prefix. Otherwise the row for WebService.Carga would also
      // count the types of WebService.Carga.Resumo.
      if (e->URI != kDc + c.ns) continue;
      // An element class enters this branch too but adds 0, which keeps it out of the record count
      // and away from the list and enumeration branches.
      if (e->IsClass) records += static_cast<const TRecordType*>(e->Info)->Base == nullptr;
      else if (e->Info->Kind == TTypeKind::List) ++lists;
      else ++enums;
    }
    EXPECT_EQ(records, c.records) << c.ns;
    EXPECT_EQ(lists, c.lists) << c.ns;
    EXPECT_EQ(enums, c.enums) << c.ns;
  }
  // The serialization arrays namespace is counted on its own because every row of the table is
  // prefixed with kDc.
  int arrays = 0;
  for (const auto* e : entries) arrays += e->URI == kArrays;
  EXPECT_EQ(arrays, 3);
}

TEST_F(CargasContract, PropertiesCarryTheStatedFlags) {
  // Each row names one or more classes and gives the sum of their members per flag combination. A
  // count of -1 means that the number is not checked for that row, whereas 0 is checked and
  // demands that there be none.
  struct TCase {
    const char* types;
    int total, optional, optionalNillable, nillable, plain;
  };
  // In the first row the four buckets account for the total: 208 + 464 + 23 + 22 = 717. Rows may
  // overlap, as Veiculo4 is both part of the first row and a row of its own, so the totals of the
  // rows must not be added up.
  const TCase cases[] = {
      // companies, vehicles, orders, loads, transport documents, bookings, envelopes
      {"Empresa3 Certificado2 DadosBancarios2 Banco2 GrupoPessoa2 Empresa4 Filial3 Motorista5 "
       "Localidade2 Filial4 Regiao2 Pais2 MesoRegiao2 Fronteira2 SubareaCliente2 "
       "Veiculo4 Proprietario2 Modelo2 Marca2 Equipamento2 SegmentoVeiculo2 TecnologiaRastreador2 "
       "TipoComunicacaoRastreador2 CentroResultado3 AlteracaoPedido2 Filiais2 Organizacao2 "
       "FinalidadeProduto2 MarcaProduto2 CanalEntrega2 CanalVenda2 LinhaSeparacao2 "
       "BlocosPedidosCarregamento2 PlanoDeConta2 EnderecoProduto2 Lote2 Volume2 "
       "NotaFiscalContabilizacao2 TipoCargaEmbarcador2 BlocoCarregamento3 CargaIntegracaoCompleta2 "
       "CodigosIntegracao2 Carga4 NotaFiscal4 DadosTransporte2 AjusteDatasPedido2 CargaSituacao2 "
       "CargaAgrupadaAguardandoIntegracao2 CargaFilhaAguardandoIntegracao2 CargaPreCalculoFrete2 "
       "CargaPreCalculoFreteDadosPedido2 CargaRotaFrete2 ValePedagio2 PracaValePedagio2 "
       "AtualizacaoStatusEtapa2 Carga3 Pedido6 Documento2 Agrupador2 Roteirizacao2 "
       "PedidoAgrupamento2 DocumentoTransporte2 Veiculo3 Motorista4 InformacoesAdicionais2 TipoDT2 "
       "UnidadeNegocio2 TipoPercurso2 Pedido5 Stage2 EnvioCancelamentoCarga2 EnvioCancelamentoCTe2 "
       "EnvioCancelamentoAverbacaoCTe2 JustificativaCancelamento2 CargaCancelamento3 Justificativa2 "
       "BookingPortage2 BookingPortageFreight2 BookingPortageRoutingInformation2 "
       "BookingPortageCargoDetails2 BookingContainer2 BookingContainerDetails2 BookingStatusMaritme2 "
       "BookingStatusAir2 RetornoBooking2 EmbarqueContainer2 PortoViagem2 NavioViagem2 InLand2 "
       "ViaTransporte2 Especie2 Despachante2 Protocolos3 "
       "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2 PaginacaoOfProtocolosoGuvdyq52 "
       "RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU2 PaginacaoOfint2 "
       "RetornoOfPaginacaoOfint51p1vPsU2 RetornoOfArrayOfDocumentacaooGuvdyq52 "
       "RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU2 PaginacaoOfModeloVeicularYCIsJlsP2 "
       "RetornoOfProtocolosVQbIXuKl2 RetornoOfArrayOfCargaSituacaoVQbIXuKl2 "
       "RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl2 "
       "RetornoOfArrayOfCargaIntegracaoVQbIXuKl2 RetornoOfCargaCancelamentoVQbIXuKl2 "
       "RetornoOfAgrupamentoCargaYCIsJlsP2 PaginacaoOfRetornoAlteracaoPedidoR2jBdO9H2 "
       "RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU2 RetornoOfCargaVQbIXuKl2 "
       "PaginacaoOfValePedagioVQbIXuKl2 RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU2 "
       "RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2 RetornoOfCargapqvO6z3K2 "
       "RetornoOfArrayOfstringuHEDJ7Dj2 RetornoOfArrayOfCargaCancelamentog6I2ue_Sm2 "
       "RetornoOfCarregamentoPreCargaYCIsJlsP2 RetornoOfArrayOfCargaVQbIXuKl2 RetornoOfint2 "
       "RetornoOfboolean2 RetornoOfstring2 RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU2 "
       "PaginacaoOfTipoOperacaoYCIsJlsP2 RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2",
       717, 208, 464, 23, 22},
      {"Pessoa2 Endereco2 EnderecoDadosComplementares2 Cliente2", 111, -1, -1, 0, 0},
      {"NotaFiscal5 Canhoto2", 102, -1, -1, 0, 0},
      {"CTe3 InformacaoModal2 InformacaoCarga2 Duplicata2 CTeComplementar2 CTeAnulacao2 "
       "CTeSubstituicao2 Observacao3 Seguro2", 126, -1, -1, 0, 0},
      {"QuantidadeCarga2 UnidadeMedida3 ProdutoPerigoso2 NFe2 NotaFiscal6 OutroDocumento2 "
       "DocumentoAnterior2 DocumentoAnteriorPapel2", 66, -1, -1, 0, 0},
      {"ModalRodoviario2 ModalAereo2 ModalAereoManuseio2 ModalAquaviario2 ModalAquaviarioBalsa2 "
       "ModalAquaviarioContainer2 ModalAquaviarioContainerDocumento2 ModalFerroviario2 "
       "ModalFerroviarioFerrovia2 ModalDutoviario2 ModalMultimodal2 ModalMultimodalContainer2 "
       "ModalMultimodalContainerDocumento2", 57, -1, -1, 0, 0},
      {"CargaDocumentos2 CTe4 CTeAnterior2 CTeAnteriorNota2 DocumentosCTe2 Observacao4 "
       "ContaContabil2 CentroResultado4", 170, -1, -1, 0, 0},
      {"Protocolos4 CargaCancelamento4 RetornoAlteracaoPedido2 PaginacaoOfProtocolosVQbIXuKl2 "
       "RetornoOfArrayOfProtocolosVQbIXuKl2 RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2",
       27, -1, -1, 0, 0},
      {"CargaIntegracao2", 269, 79, 190, 0, 0},
      {"Pedido7", 88, 36, 52, 0, 0},
      {"CargaAtualizacaoRolagem2", 12, 1, 11, 0, 0},
      {"Veiculo4", 54, -1, -1, 0, 0},
      {"BookingPortageFreight2", 18, 0, 0, -1, -1},
      {"BookingPortageCargoDetails2", 1, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    int total = 0, opt = 0, optNil = 0, nil = 0, plain = 0;
    // The counters run across all classes of the row, so a mismatch shows that the group has
    // changed but not which class did. A class with its own row, such as CargaIntegracao2, is
    // pinned down by itself.
    for (const auto& name : Words(c.types)) {
      for (const auto& m : C().Record(name).Members()) {
        ++total;
        // The flags are compared as whole values rather than tested bit by bit, so a member that
        // is both optional and nillable lands in one bucket. Any other combination would still
        // raise the total but no bucket.
        if (m.Flags == IS_OPTN) ++opt;
        else if (m.Flags == (IS_OPTN | IS_NLBL)) ++optNil;
        else if (m.Flags == IS_NLBL) ++nil;
        else if (m.Flags == 0) ++plain;
      }
    }
    EXPECT_EQ(total, c.total) << c.types;
    if (c.optional >= 0) {
      EXPECT_EQ(opt, c.optional) << c.types;
    }
    if (c.optionalNillable >= 0) {
      EXPECT_EQ(optNil, c.optionalNillable) << c.types;
    }
    if (c.nillable >= 0) {
      EXPECT_EQ(nil, c.nillable) << c.types;
    }
    if (c.plain >= 0) {
      EXPECT_EQ(plain, c.plain) << c.types;
    }
  }
  // The kinds of the load record's 269 properties.
  std::map<std::string, int> kinds;
  for (const auto& m : C().Record("CargaIntegracao2").Members()) {
    // A list's key also names the kind of its elements, so a list of texts and a list of records
    // are counted apart. For a list type the cast to TListType gives access to that element.
    std::string k = SoapKindName(m.Kind());
    if (m.Type->Kind == TTypeKind::List)
      k += std::string(" of ") + SoapKindName(static_cast<const TListType*>(m.Type)->Element->ValueKind);
    ++kinds[k];
  }
  // The ten counts add up to the 269 members of the record. Comparing whole maps also fails when a
  // kind appears that is not stated here, which separate checks per kind would miss.
  const std::map<std::string, int> stated = {
      {"text", 106},      {"32-bit integer", 21},      {"64-bit integer", 1},
      {"boolean", 29},    {"enumeration", 16},         {"decimal", 24},
      {"record", 61},     {"list of record", 7},       {"list of text", 3},
      {"list of enumeration", 1}};
  EXPECT_EQ(kinds, stated);
}

TEST_F(CargasContract, RegistersThePortTypeWithItsOperationsAndParameters) {
  const auto* e = InvRegistry().FindInterface("ICargas");
  // This check has to stop the test, because the entry is dereferenced in all the checks that
  // follow.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Guid, "{84AE44A1-D31A-3469-0250-07F89224BC94}");
  EXPECT_EQ(e->Namespace, "http://tempuri.org/");
  EXPECT_EQ(e->WSDLEncoding, "utf-8");
  EXPECT_EQ(e->InvokeOptions, static_cast<uint32_t>(ioDocument));
  EXPECT_EQ(ICargas().Methods.size(), 101u);
  // Together with the count, the first and last names guard the order in which the methods are
  // declared.
  EXPECT_EQ(ICargas().Methods.front().Name, "GerarEncaixeRetira");
  EXPECT_EQ(ICargas().Methods.back().Name, "AtualizarPrevisaoEntrega");
  ASSERT_EQ(e->Methods.size(), 101u);

  int params = 0, results = 0, options0 = 0, emptyAttr = 0;
  std::map<std::string, int> resultTypes;
  for (const auto& m : e->Methods) {
    EXPECT_EQ(m.Options, 5u) << m.InternalName;
    EXPECT_EQ(m.ReturnAttrText, "[ReturnName=\"" + m.InternalName + "Result\"]");
    for (const auto& p : m.Params) {
      // The result sits in the same parameter list as the real parameters and is told apart by its
      // name, the method name followed by "Result". For BuscarCarga that is BuscarCargaResult.
      // Skipping the rest of the loop body keeps results out of the parameter counts.
      if (p.InternalName == m.InternalName + "Result") {
        ++results;
        EXPECT_EQ(p.AttrText, "[Namespace=\"" + kDc + "VIZ.WebService\"]");
        EXPECT_EQ(p.Options, 4u);
        continue;
      }
      ++params;
      options0 += p.Options == 0;
      emptyAttr += p.AttrText.empty();
    }
    ++resultTypes[ICargas().FindMethod(m.InternalName)->Result->Name];
  }
  EXPECT_EQ(params, 86);
  EXPECT_EQ(results, 101);
  // The one parameter entry with options 0 is forma of AverbarCarga, looked up by name further
  // down.
  EXPECT_EQ(options0, 1);
  EXPECT_EQ(emptyAttr, 33 + 3);  // texts and the nillable boolean and decimals
  // The contract's own count takes both sorts together: 86 parameters + 101 results = 187.
  EXPECT_EQ(C().Counts().ParamEntries, 187);
  // The size must be checked before the lookups below, since operator[] on a map inserts a missing
  // key with 0 and would change it.
  EXPECT_EQ(resultTypes.size(), 29u);
  EXPECT_EQ(resultTypes["RetornoOfboolean2"], 54);
  EXPECT_EQ(resultTypes["RetornoOfint2"], 5);
  EXPECT_EQ(resultTypes["RetornoOfstring2"], 5);

  const TParamEntry forma = InvRegistry().GetParamInfo(ICargas(), "AverbarCarga", "forma");
  EXPECT_EQ(forma.AttrText, "[Namespace=\"" + kDc + "Dominio.Enumeradores\"]");
  EXPECT_EQ(forma.Options, 0u);
  // This lookup has to yield an empty attribute text and options 0. An empty text alone does not
  // prove that an entry is absent, since 36 registered parameters have one as well. The entry
  // counts below settle which parameters are registered.
  const TParamEntry none = InvRegistry().GetParamInfo(ICargas(), "ConfirmarIntegracaoCargaTransportador", "protocolo");
  EXPECT_EQ(none.AttrText, "");
  EXPECT_EQ(none.Options, 0u);
  // A list parameter also carries the element name of its items. For integers that is "int" in the
  // arrays namespace, the same name and namespace the AgruparCargas request further down writes
  // for each number.
  const TParamEntry ints = InvRegistry().GetParamInfo(ICargas(), "AgruparCargas", "ProtocoloCargas");
  EXPECT_EQ(ints.AttrText, "[Namespace=\"" + kArrays + "\", ArrayItemName=\"int\"]");
  const TParamEntry prot = InvRegistry().GetParamInfo(ICargas(), "VincularCargas", "protocolos");
  EXPECT_EQ(prot.AttrText,
            "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\", ArrayItemName=\"Protocolos\"]");
  // Only the nillable ones of the decimals and booleans have entries.
  const auto* criar = InvRegistry().FindMethodEntry(ICargas(), "CriarFaixaTemperatura");
  const auto* atualizar = InvRegistry().FindMethodEntry(ICargas(), "AtualizarFaixaTemperatura");
  EXPECT_EQ(criar->Params.size(), 3u);      // two texts and the result
  EXPECT_EQ(atualizar->Params.size(), 5u);  // and the two nillable decimals
  // A size of 1 leaves room for the result entry alone, so no parameter of these two methods is
  // registered.
  EXPECT_EQ(InvRegistry().FindMethodEntry(ICargas(), "InformarSeparacaoMercadoria")->Params.size(), 1u);
  EXPECT_EQ(InvRegistry().FindMethodEntry(ICargas(), "BuscarCargasPorTransportador")->Params.size(), 1u);
  EXPECT_EQ(InvRegistry().GetActionURIOfMethod(ICargas(), "BuscarCarga"),
            "http://tempuri.org/ICargas/BuscarCarga");
}

TEST_F(CargasContract, LookUpsAnswerWithTheFirstEntry) {
  auto& reg = RemClassRegistry();
  // The comparison is by address: the lookup must return the very type object the contract holds.
  // Three classes below answer to the XML name Pedido, so the name does not lead back to a single
  // class without the registry's order and namespace.
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.WebService.Carga", "Pedido"), &C().Record("Pedido7"));
  EXPECT_EQ(XmlNameOf(C().Record("Pedido7")), "Pedido");
  EXPECT_EQ(XmlNameOf(C().Record("Pedido3")), "Pedido");
  EXPECT_EQ(XmlNameOf(C().Record("Pedido")), "Pedido");
  EXPECT_EQ(XmlNameOf(C().Enum("UnidadeMedida2")), "UnidadeMedida");
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.Enumeradores", "UnidadeMedida"), &C().Enum("UnidadeMedida2"));
  // The same XML name stands for an enumeration in one namespace and for a record in another, so a
  // lookup has to use the URI and the name together.
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.Embarcador.CTe", "UnidadeMedida"),
            &C().Record("UnidadeMedida3"));
  EXPECT_EQ(reg.URIToInfo(kDc + "Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal"),
            &C().List("ArrayOfNotaFiscal2"));
  // Two list types share the XML name stem ArrayOfNotaFiscal. Checking the element type of the
  // unsuffixed one makes sure that it has not been swapped with the other, which would make
  // replies read into the wrong record class.
  EXPECT_EQ(C().List("ArrayOfNotaFiscal").Element, &C().Record("NotaFiscal4"));
  EXPECT_EQ(reg.GetExternalPropName(C().Record("Cliente2"), "Cidades"), "[ArrayItemName=\"anyType\"]");
  for (const char* cls : {"CTe4", "Carregamento3", "AgrupamentoCarga2"}) {
    const auto& r = C().Record(cls);
    int ints = 0;
    for (const auto& m : r.Members())
      if (m.Type->Kind == TTypeKind::List && reg.ArrayItemName(r, m) == "int") ++ints;
    // Exactly one list member of each of these classes names its items "int". An item name lost in
    // registration gives 0 here.
    EXPECT_EQ(ints, 1) << cls;
  }
  // The element class answers with its record class's item names.
  const auto& el = C().Record("Carga2");
  EXPECT_EQ(reg.ArrayItemName(el, el.Members()[el.IndexOf("Pedidos")]), "Pedido");

  // A second initialization registers nothing.
  const size_t before = reg.Entries("WSCargas").size();
  WSCargas_Initialize();
  EXPECT_EQ(reg.Entries("WSCargas").size(), before);
  // A repeated initialization still moves the counter, even though it adds no entries, and takes
  // it below -1.
  EXPECT_LT(C().InitCounter(), -1);
  // Pairs with the extra initialization above, so that the counter is not left shifted for tests
  // that run later in the same process.
  WSCargas_Finalize();
}

TEST_F(CargasContract, NewRecordsStartEmptyAndMarkWhatIsWritten) {
  auto v = C().New("Veiculo3");
  // Reading a member that was never set gives an empty value and does not throw. IsSpecified is
  // therefore the way to tell "not set" from "set to empty".
  EXPECT_FALSE(v->IsSpecified("Placa"));
  EXPECT_EQ(v->GetString("Placa"), "");
  EXPECT_TRUE(v->GetArray("Reboques").empty());
  auto m = C().New("Motorista6");
  // An enumeration member also reads as a valid value name before anything is written to it.
  EXPECT_EQ(m->GetEnum("tipoMotorista"), "Todos");
  EXPECT_EQ(C().New("Veiculo4")->GetEnum("TipoVeiculo"), "Tracao");
  // Writing an empty text still counts as writing. The mark follows the call and not the value,
  // which is why such a member appears in a request as an empty element.
  m->SetString("Nome", "");
  EXPECT_TRUE(m->IsSpecified("Nome"));
  auto b = C().New("BookingPortageFreight2");
  // None of the 18 members of this class is optional, so all of them count as specified from the
  // start. The booking request further down shows the effect: members of this sort are written
  // even when nobody set them.
  for (size_t i = 0; i < b->Members().size(); ++i) EXPECT_TRUE(b->IsSpecified(i));

  // Replacing a nested record hands the old one back to the caller.
  auto f = C().New("Fronteira2");
  auto first = C().New("Fronteira2");
  // The address is noted before the move, because the owning pointer is null afterwards.
  TRemotable* firstRaw = first.get();
  // The first assignment has nothing to hand back and returns null. The second returns the very
  // object stored by the first, so ownership passes to the caller and the record is not destroyed
  // behind its back.
  EXPECT_EQ(f->SetRecord("FronteiraOutroLado", std::move(first)), nullptr);
  auto back = f->SetRecord("FronteiraOutroLado", C().New("Fronteira2"));
  EXPECT_EQ(back.get(), firstRaw);

  // Four refusals in turn: a member name that does not exist, an integer for a text member, a
  // value name the enumeration does not have, and a record of another class than the member
  // declares.
  EXPECT_THROW(m->SetString("Inexistente", "x"), ESOAPError);
  EXPECT_THROW(m->SetInt("Nome", 1), ESOAPError);
  EXPECT_THROW(m->SetEnum("EstadoCivil", "Noivo"), ESOAPError);
  EXPECT_THROW(f->SetRecord("Localidade", C().New("Pais2")), ESOAPError);
}

// ---------------------------------------------------------------- requests

TEST_F(CargasContract, WritesRequestsWithOnlyTheMembersSet) {
  const std::string tns = "http://tempuri.org/";
  const std::string carga = kDc + "Dominio.ObjetosDeValor.WebService.Carga";
  const std::string pessoas = kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas";
  const std::string enums = kDc + "Dominio.Enumeradores";

  {  // BuscarCarga: a record with a nested record and an empty text; the rest left out
    auto prot = C().New("Protocolos4");
    // The members are set in a different order from the one expected in the XML. The integer is
    // set first and written last, and TipoPessoa is set before Cliente but written after it. The
    // output follows the order of the class, not that of the calls.
    prot->SetInt("protocoloIntegracaoCarga", 12);
    prot->SetString("RastreamentoPedido", "");
    auto rem = C().New("Pessoa2");
    rem->SetString("CPFCNPJ", "12345678000190");
    rem->SetEnum("TipoPessoa", "Juridica");
    rem->SetBool("Cliente", true);
    // The nested record is filled before it is moved in, since rem is null after this line.
    prot->SetRecord("Remetente", std::move(rem));
    // The prefixes are numbered in the order in which the namespaces are first needed: the port
    // type's namespace, then that of the protocol record's members, then that of the nested
    // person. The declarations are gathered on the envelope.
    EXPECT_EQ(BuildSoapRequest(ICargas(), "BuscarCarga", Args(TSoapValue::Record(std::move(prot)))),
              Envelope(Ns(1, tns) + Ns(2, carga) + Ns(3, pessoas),
                       "<ns1:BuscarCarga><ns1:protocolo>"
                       "<ns2:RastreamentoPedido/>"
                       "<ns2:Remetente><ns3:CPFCNPJ>12345678000190</ns3:CPFCNPJ>"
                       "<ns3:Cliente>true</ns3:Cliente><ns3:TipoPessoa>Juridica</ns3:TipoPessoa>"
                       "</ns2:Remetente>"
                       "<ns2:protocoloIntegracaoCarga>12</ns2:protocoloIntegracaoCarga>"
                       "</ns1:protocolo></ns1:BuscarCarga>"));
  }
  {  // AgruparCargas: a list of integers in the serialization arrays namespace
    std::vector<TSoapValue> ints;
    ints.push_back(TSoapValue::Int32(7));
    ints.push_back(TSoapValue::Int32(-3));
    // The list element itself belongs to the service namespace, as a parameter does, while its
    // items take the arrays namespace. That is why ns1 and ns2 alternate in the expected text.
    EXPECT_EQ(BuildSoapRequest(ICargas(), "AgruparCargas", Args(TSoapValue::Array(std::move(ints)))),
              Envelope(Ns(1, tns) + Ns(2, kArrays),
                       "<ns1:AgruparCargas><ns1:ProtocoloCargas><ns2:int>7</ns2:int>"
                       "<ns2:int>-3</ns2:int></ns1:ProtocoloCargas></ns1:AgruparCargas>"));
  }
  {  // AverbarCarga: integers, texts, an enumeration value and an absent decimal
    // The arguments stay in a named vector because the second request below reuses them with one
    // value replaced.
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::Int32(1));
    a.push_back(TSoapValue::Int32(2));
    // The texts with angle brackets and an ampersand check the escaping: BK<1> has to arrive as
    // BK&lt;1&gt;.
    a.push_back(TSoapValue::String("BK<1>"));
    a.push_back(TSoapValue::Int32(3));
    a.push_back(TSoapValue::String("OS&4"));
    // An enumeration value is passed as its ordinal, looked up here by name, and is turned back
    // into the name when the request is written.
    a.push_back(TSoapValue::Enum(C().Enum("FormaAverbacaoCTE").Ordinal("Provisoria")));
    // This decimal parameter is not nillable, so a null value leaves the element out altogether.
    // The nillable decimal in the next block is written with xsi:nil instead.
    a.push_back(TSoapValue::Decimal(nullptr));
    EXPECT_EQ(BuildSoapRequest(ICargas(), "AverbarCarga", a),
              Envelope(Ns(1, tns),
                       "<ns1:AverbarCarga><ns1:protocoloIntegracaoCarga>1</ns1:protocoloIntegracaoCarga>"
                       "<ns1:codigoBooking>2</ns1:codigoBooking><ns1:numeroBooking>BK&lt;1&gt;</ns1:numeroBooking>"
                       "<ns1:codigoOrdemServico>3</ns1:codigoOrdemServico>"
                       "<ns1:numeroOrgemServico>OS&amp;4</ns1:numeroOrgemServico>"
                       "<ns1:forma>Provisoria</ns1:forma></ns1:AverbarCarga>"));
    // Index 6 is the decimal, the last of the seven arguments. The trailing zero is dropped on
    // writing, so 1250.50 becomes 1250.5.
    a[6] = TSoapValue::Decimal(std::make_unique<TXSDecimal>("1250.50"));
    EXPECT_NE(BuildSoapRequest(ICargas(), "AverbarCarga", a)
                  .find("<ns1:novoValorMercadoria>1250.5</ns1:novoValorMercadoria>"),
              std::string::npos);
  }
  {  // AtualizarFaixaTemperatura: nillable decimals travel as nil
    std::vector<TSoapValue> a;
    a.push_back(TSoapValue::String("F1"));
    a.push_back(TSoapValue::String("Congelados"));
    a.push_back(TSoapValue::Decimal(std::make_unique<TXSDecimal>("-18")));
    a.push_back(TSoapValue::Decimal(nullptr));
    EXPECT_EQ(BuildSoapRequest(ICargas(), "AtualizarFaixaTemperatura", a),
              Envelope(Ns(1, tns),
                       "<ns1:AtualizarFaixaTemperatura><ns1:codigoIntegracao>F1</ns1:codigoIntegracao>"
                       "<ns1:descricao>Congelados</ns1:descricao><ns1:faixaInicial>-18</ns1:faixaInicial>"
                       "<ns1:faixaFinal xsi:nil=\"true\"/></ns1:AtualizarFaixaTemperatura>"));
  }
}

TEST_F(CargasContract, WritesListsNilsAndAlwaysWrittenMembers) {
  const std::string tns = "http://tempuri.org/";
  const std::string carga = kDc + "Dominio.ObjetosDeValor.WebService.Carga";
  const std::string ecarga = kDc + "Dominio.ObjetosDeValor.Embarcador.Carga";
  {  // drivers as a list with their item name, a vehicle set to nothing, a null list item
    auto dt = C().New("DadosTransporte2");
    dt->SetString("NumeroCarga", "C-1");
    // Assigning null is not the same as leaving the member alone: it marks the member as
    // specified, and it is then written with xsi:nil. The other unset members of the record do not
    // appear at all.
    dt->SetRecord("Veiculo", nullptr);
    std::vector<TSoapValue> drivers;
    auto d = C().New("Motorista6");
    d->SetString("CPF", "11122233344");
    d->SetEnum("tipoMotorista", "Terceiro");
    drivers.push_back(TSoapValue::Record(std::move(d)));
    // A null item keeps its place in the list as an element with xsi:nil, so the service sees two
    // drivers and not one.
    drivers.push_back(TSoapValue::Record(nullptr));
    dt->SetArray("Motoristas", std::move(drivers));
    EXPECT_EQ(BuildSoapRequest(ICargas(), "InformarDadosTransporteCarga",
                               Args(TSoapValue::Record(std::move(dt)))),
              Envelope(Ns(1, tns) + Ns(2, carga) + Ns(3, ecarga),
                       "<ns1:InformarDadosTransporteCarga><ns1:dadosTransporte>"
                       "<ns2:Motoristas><ns3:Motorista><ns3:CPF>11122233344</ns3:CPF>"
                       "<ns3:tipoMotorista>Terceiro</ns3:tipoMotorista></ns3:Motorista>"
                       "<ns3:Motorista xsi:nil=\"true\"/></ns2:Motoristas>"
                       "<ns2:NumeroCarga>C-1</ns2:NumeroCarga><ns2:Veiculo xsi:nil=\"true\"/>"
                       "</ns1:dadosTransporte></ns1:InformarDadosTransporteCarga>"));
  }
  {  // a booking: members without flags are always written, absent records as nil
    // One text is set directly on this record, yet all its members appear in the request: unset
    // texts as empty elements, unset numbers as 0 and unset records as nil. The same rule applies
    // one level down, where CargoDetails is created but not filled and still writes a 0.
    auto b = C().New("Booking2");
    b->SetString("Reference", "REF-9");
    auto portage = C().New("BookingPortage2");
    portage->SetRecord("CargoDetails", C().New("BookingPortageCargoDetails2"));
    b->SetRecord("Portage", std::move(portage));
    EXPECT_EQ(BuildSoapRequest(ICargas(), "RecebimentoBooking", Args(TSoapValue::Record(std::move(b)))),
              Envelope(Ns(1, tns) + Ns(2, carga),
                       "<ns1:RecebimentoBooking><ns1:booking>"
                       "<ns2:ProtocolReferenceIntegration/><ns2:ClientReference/>"
                       "<ns2:Reference>REF-9</ns2:Reference><ns2:ModeOfTransport>0</ns2:ModeOfTransport>"
                       "<ns2:TypeOfTransport>0</ns2:TypeOfTransport><ns2:Status xsi:nil=\"true\"/>"
                       "<ns2:Portage><ns2:Freight xsi:nil=\"true\"/>"
                       "<ns2:RoutingInformation xsi:nil=\"true\"/><ns2:CargoDetails>"
                       "<ns2:TotalNumberOfPackages>0</ns2:TotalNumberOfPackages></ns2:CargoDetails>"
                       "</ns2:Portage><ns2:Container xsi:nil=\"true\"/>"
                       "</ns1:booking></ns1:RecebimentoBooking>"));
  }
  {  // enumeration values keep their letters; wrong arguments are refused
    auto p = C().New("DadosBancarios2");
    p->SetEnum("TipoContaBanco", "Poupança");
    auto prot = C().New("Protocolos4");
    auto pessoa = C().New("Pessoa2");
    pessoa->SetRecord("DadosBancarios", std::move(p));
    prot->SetRecord("Destinatario", std::move(pessoa));
    const std::string xml = BuildSoapRequest(ICargas(), "ConfirmarIntegracaoCarga",
                                             Args(TSoapValue::Record(std::move(prot))));
    // The request is searched for a fragment because the point here is the non-ASCII letter, which
    // must go through unchanged and not as a character reference. The full request is printed on
    // failure.
    EXPECT_NE(xml.find("<ns3:DadosBancarios><ns3:TipoContaBanco>Poupança</ns3:TipoContaBanco>"
                       "</ns3:DadosBancarios>"),
              std::string::npos)
        << xml;
    // The arguments are checked before a request is produced: an integer where a record is
    // expected, a missing argument and an unknown operation each raise ESOAPError.
    EXPECT_THROW(BuildSoapRequest(ICargas(), "ConfirmarIntegracaoCarga", Args(TSoapValue::Int32(1))),
                 ESOAPError);
    EXPECT_THROW(BuildSoapRequest(ICargas(), "AgruparCargas", {}), ESOAPError);
    EXPECT_THROW(BuildSoapRequest(ICargas(), "Inexistente", {}), ESOAPError);
  }
}

// ---------------------------------------------------------------- replies

TEST_F(CargasContract, ReadsAReplyIntoRecords) {
  // The reply uses its own prefixes and declares namespaces on inner elements, unlike the
  // requests, so reading must go by namespace and not by prefix. It also holds an element that no
  // class declares, which has to be skipped without disturbing the members after it.
  const std::string reply =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
      "<BuscarCargaResponse xmlns=\"http://tempuri.org/\">"
      "<BuscarCargaResult xmlns:a=\"" + kDc + "VIZ.WebService\" "
      "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
      "<a:CodigoMensagem>200</a:CodigoMensagem><a:DataRetorno>01/02/2024 10:00:00</a:DataRetorno>"
      "<a:Mensagem i:nil=\"true\"/>"
      "<a:Objeto xmlns:b=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\">"
      "<b:CargaIntegracao>"
      "<b:CNPJsDestinatariosNaoAutorizados xmlns:c=\"" + kArrays + "\">"
      "<c:string>111</c:string><c:string>222</c:string></b:CNPJsDestinatariosNaoAutorizados>"
      "<b:DiasRestricaoEntrega xmlns:d=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores\">"
      "<d:DiaSemana>Sabado</d:DiaSemana></b:DiasRestricaoEntrega>"
      "<b:Elemento-desconhecido>x</b:Elemento-desconhecido>"
      "<b:NumeroCarga>4471</b:NumeroCarga><b:PesoBruto>1520.750</b:PesoBruto>"
      "<b:ProtocoloCotacao>9000000000</b:ProtocoloCotacao>"
      "<b:Remetente xmlns:e=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas\">"
      "<e:Endereco i:nil=\"true\"/><e:RazaoSocial>Frigorífico Sul</e:RazaoSocial></b:Remetente>"
      "</b:CargaIntegracao><b:CargaIntegracao/></a:Objeto>"
      "<a:Status>true</a:Status></BuscarCargaResult></BuscarCargaResponse></s:Body></s:Envelope>";
  TSoapReply r = ParseSoapResponse(ICargas(), "BuscarCarga", reply);
  // This is a plain pointer into the reply, as are the records taken from it below, so r has to
  // stay alive while they are used.
  TRemotable* env = r.Result.AsRecord();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(&env->Type(), &C().Record("RetornoOfArrayOfCargaIntegracaoVQbIXuKl2"));
  EXPECT_EQ(env->GetInt("CodigoMensagem"), 200);
  EXPECT_TRUE(env->GetBool("Status"));
  // A nil text counts as present and reads as empty, which keeps it distinct from an element that
  // was not sent.
  EXPECT_TRUE(env->IsSpecified("Mensagem"));
  EXPECT_EQ(env->GetString("Mensagem"), "");
  const auto& loads = env->GetArray("Objeto");
  // The test must stop here if the count is wrong, since both items are accessed by index.
  ASSERT_EQ(loads.size(), 2u);
  TRemotable* load = loads[0].AsRecord();
  EXPECT_EQ(load->GetString("NumeroCarga"), "4471");
  EXPECT_EQ(load->GetDecimal("PesoBruto")->DecimalString(), "1520.75");
  // The value lies beyond the 32-bit maximum of 2147483647, so it would be damaged if the member
  // were read as a 32-bit integer.
  EXPECT_EQ(load->GetInt64("ProtocoloCotacao"), 9000000000);
  ASSERT_EQ(load->GetArray("CNPJsDestinatariosNaoAutorizados").size(), 2u);
  EXPECT_EQ(load->GetArray("CNPJsDestinatariosNaoAutorizados")[1].AsString(), "222");
  // Enumeration items are held as ordinals, so the name Sabado in the reply is compared as 6.
  EXPECT_EQ(load->GetArray("DiasRestricaoEntrega")[0].AsEnum(), 6);
  TRemotable* sender = load->GetRecord("Remetente");
  EXPECT_EQ(sender->GetString("RazaoSocial"), "Frigorífico Sul");
  // Three states of a nested record are told apart: Endereco was sent as nil, so it is specified
  // but null, Remetente holds a record, and Destinatario was not sent and is not specified.
  EXPECT_TRUE(sender->IsSpecified("Endereco"));
  EXPECT_EQ(sender->GetRecord("Endereco"), nullptr);
  EXPECT_FALSE(load->IsSpecified("Destinatario"));
  // The second load is an empty element. It still yields a record, with nothing specified in it,
  // and not a null item.
  EXPECT_FALSE(loads[1].AsRecord()->IsSpecified("NumeroCarga"));

  // The text "talvez" is not a boolean. Reading must fail, because falling back to false would
  // look like a genuine negative status.
  const std::string bad =
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
      "<ConfirmarFreteResponse xmlns=\"http://tempuri.org/\"><ConfirmarFreteResult>"
      "<Status xmlns=\"" + kDc + "VIZ.WebService\">talvez</Status>"
      "</ConfirmarFreteResult></ConfirmarFreteResponse></s:Body></s:Envelope>";
  EXPECT_THROW(ParseSoapResponse(ICargas(), "ConfirmarFrete", bad), ESOAPError);
}

TEST_F(CargasContract, CallsTheServiceOverHttp) {
  httplib::Server server;
  // The handler fills these on the server's thread and the test reads them once Invoke has
  // returned, by which time the handler has finished with them. They are captured by reference and
  // so must outlive the server's run.
  std::string action, contentType, body;
  server.Post("/Cargas.svc", [&](const httplib::Request& rq, httplib::Response& rs) {
    action = rq.get_header_value("SOAPAction");
    contentType = rq.get_header_value("Content-Type");
    body = rq.body;
    // The request body selects the reply. The first call sends 12 in protocoloIntegracaoCarga and
    // gets the normal answer, while the second sends 13 in protocolo and gets the fault.
    if (body.find("<ns1:protocolo>13</ns1:protocolo>") != std::string::npos) {
      // SOAP 1.1 over HTTP sends faults with status 500, so the client has to read the body of a
      // failed response instead of stopping at the status.
      rs.status = 500;
      rs.set_content(
          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
          "<faultcode>s:Client</faultcode><faultstring xml:lang=\"pt-BR\">Carga não encontrada"
          "</faultstring></s:Fault></s:Body></s:Envelope>",
          "text/xml; charset=utf-8");
      return;
    }
    rs.set_content(
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<FecharCargaResponse xmlns=\"http://tempuri.org/\"><FecharCargaResult "
        "xmlns:a=\"" + kDc + "VIZ.WebService\"><a:Objeto>true</a:Objeto><a:Status>true</a:Status>"
        "</FecharCargaResult></FecharCargaResponse></s:Body></s:Envelope>",
        "text/xml; charset=utf-8");
  });
  // The system picks a free port, so runs side by side do not collide. Binding comes before
  // listening because the port number is needed for the address.
  const int port = server.bind_to_any_port("127.0.0.1");
  // Listening blocks until the server is stopped and therefore needs its own thread. The loop
  // after it holds back the first call until the server is running.
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  THTTPRIO rio(ICargas(), "http://127.0.0.1:" + std::to_string(port) + "/Cargas.svc");
  TSoapReply r = rio.Invoke("FecharCarga", Args(TSoapValue::Int32(12)));
  // The action goes out in double quotes, which are part of the header value.
  EXPECT_EQ(action, "\"http://tempuri.org/ICargas/FecharCarga\"");
  EXPECT_EQ(contentType, "text/xml; charset=utf-8");
  EXPECT_NE(body.find("<ns1:FecharCarga><ns1:protocoloIntegracaoCarga>12"), std::string::npos);
  EXPECT_TRUE(r.Result.AsRecord()->GetBool("Objeto"));

  // The fault is caught by hand because its fields are examined, which a plain check for a throw
  // would not allow. The failure for a missing fault does not end the test, so the server is still
  // stopped and its thread joined.
  try {
    rio.Invoke("ConfirmarImpressaoCarga", Args(TSoapValue::Int32(13)));
    ADD_FAILURE() << "no fault raised";
  } catch (const ESOAPFault& f) {
    EXPECT_EQ(f.FaultString(), "Carga não encontrada");
    EXPECT_EQ(f.Message, "Carga não encontrada");
    EXPECT_EQ(f.FaultCode(), "s:Client");
    EXPECT_EQ(f.HttpStatus(), 500);
  }
  // Stopping must come first, since the join waits for the listening call to return. The join must
  // follow, because destroying a thread object that is still joinable ends the program.
  server.stop();
  t.join();
}
