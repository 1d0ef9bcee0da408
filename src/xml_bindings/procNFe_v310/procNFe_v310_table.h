/*
 * Describes the processed NF-e as preprocessor data, with no function or object of its own.
 * NFE310_CLASSES lists the types and pairs each NODE type with a second macro that lists its
 * members; whoever expands them supplies NODE, LIST, TEXTLIST and M, and so decides what code the
 * rows turn into. procNFe_v310.cpp hands the list to VS_BINDING_DEFINE_LAYOUT and ties the root
 * element to TNfeProc. From there a value is reached by following type names from table to table:
 * the product code of an item runs through TNfeProc, TNFe, InfNFe, DetList, Det and Prod to CProd.
 */
#pragma once
// The layout table of the processed NF-e, layout 3.10 (root "nfeProc"): every complex type with
// its members in accessor order, attributes first. Expanded by src/xml_bindings/frame
// (BindingFrame.h tells how).
//
// Where this binding and the published layout part ways (kept as the import expects them):
// - "NFref" is the last read of "ide"; "autXML", "pag", "DI", "adi", "dup", "obsCont",
//   "obsFisco", "procRef" and "deduc" are single children although the layout repeats them;
// - "prod" has no "CEST", "imposto" no "ICMSUFDest" and "ICMSTot" no interstate-destination
//   totals (the later revisions of 3.10 add them);
// - "Signature" under "NFe" and "protNFe" is registered in the XML-DSig namespace, as in every
//   other layout: a signed document's real signature is the member, never an empty twin.

#include "src/xml_bindings/frame/XmlDsigTable.h"

// The second argument of NODE is the bare name of a member table. A function-like macro name
// without a parenthesis after it is not expanded, so it travels as a name and the receiver can
// apply it to an M of its own. Rows carry no separators, so the receiver supplies the punctuation.
// A repeated group needs two rows, NODE for the element and LIST for its container; repeated plain
// text needs just a TEXTLIST row. Titles between rows must stay block comments: a line comment
// ahead of a backslash would swallow the rest of the macro.
#define NFE310_CLASSES(NODE, COLLECTION, LIST, TEXTLIST)        \
    /* root, signed document, information block */              \
    NODE(TNfeProc, NFE310_TNfeProc)                             \
    NODE(TNFe, NFE310_TNFe)                                     \
    NODE(InfNFe, NFE310_InfNFe)                                 \
    /* identification, parties, places */                       \
    NODE(Ide, NFE310_Ide)                                       \
    NODE(NFref, NFE310_NFref)                                   \
    LIST(NFrefList, NFref)                                      \
    NODE(RefNF, NFE310_RefNF)                                   \
    NODE(RefNFP, NFE310_RefNFP)                                 \
    NODE(RefECF, NFE310_RefECF)                                 \
    NODE(Emit, NFE310_Emit)                                     \
    NODE(TEnderEmi, NFE310_TEnderEmi)                           \
    NODE(Avulsa, NFE310_Avulsa)                                 \
    NODE(Dest, NFE310_Dest)                                     \
    NODE(TEndereco, NFE310_TEndereco)                           \
    NODE(TLocal, NFE310_TLocal)                                 \
    NODE(AutXML, NFE310_AutXML)                                 \
    /* items and products */                                    \
    NODE(Det, NFE310_Det)                                       \
    LIST(DetList, Det)                                          \
    NODE(Prod, NFE310_Prod)                                     \
    NODE(DI, NFE310_DI)                                         \
    NODE(Adi, NFE310_Adi)                                       \
    NODE(DetExport, NFE310_DetExport)                           \
    LIST(DetExportList, DetExport)                              \
    NODE(ExportInd, NFE310_ExportInd)                           \
    NODE(VeicProd, NFE310_VeicProd)                             \
    NODE(Med, NFE310_Med)                                       \
    LIST(MedList, Med)                                          \
    NODE(Arma, NFE310_Arma)                                     \
    LIST(ArmaList, Arma)                                        \
    NODE(Comb, NFE310_Comb)                                     \
    NODE(CIDE, NFE310_CIDE)                                     \
    TEXTLIST(NVEList)                                           \
    /* item taxes: ICMS */                                      \
    NODE(Imposto, NFE310_Imposto)                               \
    NODE(ICMS, NFE310_ICMS)                                     \
    NODE(ICMS00, NFE310_ICMS00)                                 \
    NODE(ICMS10, NFE310_ICMS10)                                 \
    NODE(ICMS20, NFE310_ICMS20)                                 \
    NODE(ICMS30, NFE310_ICMS30)                                 \
    NODE(ICMS40, NFE310_ICMS40)                                 \
    NODE(ICMS51, NFE310_ICMS51)                                 \
    NODE(ICMS60, NFE310_ICMS60)                                 \
    NODE(ICMS70, NFE310_ICMS70)                                 \
    NODE(ICMS90, NFE310_ICMS90)                                 \
    NODE(ICMSPart, NFE310_ICMSPart)                             \
    NODE(ICMSST, NFE310_ICMSST)                                 \
    /* Simples Nacional ICMS, IPI, II, ISSQN */                 \
    NODE(ICMSSN101, NFE310_ICMSSN101)                           \
    NODE(ICMSSN102, NFE310_ICMSSN102)                           \
    NODE(ICMSSN201, NFE310_ICMSSN201)                           \
    NODE(ICMSSN202, NFE310_ICMSSN202)                           \
    NODE(ICMSSN500, NFE310_ICMSSN500)                           \
    NODE(ICMSSN900, NFE310_ICMSSN900)                           \
    NODE(TIpi, NFE310_TIpi)                                     \
    NODE(IPITrib, NFE310_IPITrib)                               \
    NODE(IPINT, NFE310_IPINT)                                   \
    NODE(II, NFE310_II)                                         \
    NODE(ISSQN, NFE310_ISSQN)                                   \
    /* PIS, COFINS, returned IPI, totals */                     \
    NODE(PIS, NFE310_PIS)                                       \
    NODE(PISAliq, NFE310_PISAliq)                               \
    NODE(PISQtde, NFE310_PISQtde)                               \
    NODE(PISNT, NFE310_PISNT)                                   \
    NODE(PISOutr, NFE310_PISOutr)                               \
    NODE(PISST, NFE310_PISST)                                   \
    NODE(COFINS, NFE310_COFINS)                                 \
    NODE(COFINSAliq, NFE310_COFINSAliq)                         \
    NODE(COFINSQtde, NFE310_COFINSQtde)                         \
    NODE(COFINSNT, NFE310_COFINSNT)                             \
    NODE(COFINSOutr, NFE310_COFINSOutr)                         \
    NODE(COFINSST, NFE310_COFINSST)                             \
    NODE(ImpostoDevol, NFE310_ImpostoDevol)                     \
    NODE(IPI, NFE310_IPI)                                       \
    NODE(Total, NFE310_Total)                                   \
    NODE(ICMSTot, NFE310_ICMSTot)                               \
    NODE(ISSQNtot, NFE310_ISSQNtot)                             \
    NODE(RetTrib, NFE310_RetTrib)                               \
    /* transport, billing, payment, additional information */   \
    NODE(Transp, NFE310_Transp)                                 \
    NODE(Transporta, NFE310_Transporta)                         \
    NODE(RetTransp, NFE310_RetTransp)                           \
    NODE(TVeiculo, NFE310_TVeiculo)                             \
    LIST(TVeiculoList, TVeiculo)                                \
    NODE(Vol, NFE310_Vol)                                       \
    LIST(VolList, Vol)                                          \
    NODE(Lacres, NFE310_Lacres)                                 \
    LIST(LacresList, Lacres)                                    \
    NODE(Cobr, NFE310_Cobr)                                     \
    NODE(Fat, NFE310_Fat)                                       \
    NODE(Dup, NFE310_Dup)                                       \
    NODE(Pag, NFE310_Pag)                                       \
    NODE(Card, NFE310_Card)                                     \
    NODE(InfAdic, NFE310_InfAdic)                               \
    NODE(ObsCont, NFE310_ObsCont)                               \
    NODE(ObsFisco, NFE310_ObsFisco)                             \
    NODE(ProcRef, NFE310_ProcRef)                               \
    NODE(Exporta, NFE310_Exporta)                               \
    NODE(Compra, NFE310_Compra)                                 \
    /* cane supply, signature, protocol */                      \
    NODE(Cana, NFE310_Cana)                                     \
    NODE(ForDia, NFE310_ForDia)                                 \
    LIST(ForDiaList, ForDia)                                    \
    NODE(Deduc, NFE310_Deduc)                                   \
    XMLDSIG_CLASSES(NODE, COLLECTION, XMLDSIG_TransformsType,   \
                    XMLDSIG_TransformType)                      \
    NODE(TProtNFe, NFE310_TProtNFe)                             \
    NODE(InfProt, NFE310_InfProt)

// ------------------------------------------------------------------ root

#define NFE310_TNfeProc(M)                 \
    M(ATTR, Versao, "versao")              \
    M(GROUP, NFe, "NFe", TNFe)             \
    M(GROUP, ProtNFe, "protNFe", TProtNFe)

// A row reads kind, accessor, XML name, then what the kind needs: nothing more for ATTR and LEAF,
// a type for GROUP, a container for TEXTLIST, container and element for LIST, a type and a
// namespace for GROUP_NS. M is therefore called with three to five arguments and has to be
// variadic. SignatureType has no NODE row of its own in NFE310_CLASSES; it comes in through
// XMLDSIG_CLASSES.
#define NFE310_TNFe(M)                                  \
    M(GROUP, InfNFe, "infNFe", InfNFe)                  \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// The accessor is the XML name with its first letter in upper case, so two members of one type
// whose names differ just in the case of that letter would collide. The XML name is a string
// literal that the compiler can't check: a typo there still builds but no longer matches the
// element. Retirada and Entrega share TLocal, so a row added to that table appears in both places.
// Det is the one repeated child here. Id is the attribute that the reference inside the XML
// signature points to.
#define NFE310_InfNFe(M)                   \
    M(ATTR, Versao, "versao")              \
    M(ATTR, Id, "Id")                      \
    M(GROUP, Ide, "ide", Ide)              \
    M(GROUP, Emit, "emit", Emit)           \
    M(GROUP, Avulsa, "avulsa", Avulsa)     \
    M(GROUP, Dest, "dest", Dest)           \
    M(GROUP, Retirada, "retirada", TLocal) \
    M(GROUP, Entrega, "entrega", TLocal)   \
    M(GROUP, AutXML, "autXML", AutXML)     \
    M(LIST, Det, "det", DetList, Det)      \
    M(GROUP, Total, "total", Total)        \
    M(GROUP, Transp, "transp", Transp)     \
    M(GROUP, Cobr, "cobr", Cobr)           \
    M(GROUP, Pag, "pag", Pag)              \
    M(GROUP, InfAdic, "infAdic", InfAdic)  \
    M(GROUP, Exporta, "exporta", Exporta)  \
    M(GROUP, Compra, "compra", Compra)     \
    M(GROUP, Cana, "cana", Cana)

// ------------------------------------------------------------------ identification and parties

#define NFE310_Ide(M)                         \
    M(LEAF, CUF, "cUF")                       \
    M(LEAF, CNF, "cNF")                       \
    M(LEAF, NatOp, "natOp")                   \
    M(LEAF, IndPag, "indPag")                 \
    M(LEAF, Mod, "mod")                       \
    M(LEAF, Serie, "serie")                   \
    M(LEAF, NNF, "nNF")                       \
    M(LEAF, DhEmi, "dhEmi")                   \
    M(LEAF, DhSaiEnt, "dhSaiEnt")             \
    M(LEAF, TpNF, "tpNF")                     \
    M(LEAF, IdDest, "idDest")                 \
    M(LEAF, CMunFG, "cMunFG")                 \
    M(LEAF, TpImp, "tpImp")                   \
    M(LEAF, TpEmis, "tpEmis")                 \
    M(LEAF, CDV, "cDV")                       \
    M(LEAF, TpAmb, "tpAmb")                   \
    M(LEAF, FinNFe, "finNFe")                 \
    M(LEAF, IndFinal, "indFinal")             \
    M(LEAF, IndPres, "indPres")               \
    M(LEAF, ProcEmi, "procEmi")               \
    M(LEAF, VerProc, "verProc")               \
    M(LEAF, DhCont, "dhCont")                 \
    M(LEAF, XJust, "xJust")                   \
    M(LIST, NFref, "NFref", NFrefList, NFref)

// One entry names one earlier document in one of five forms. An electronic document needs just its
// access key, so refNFe and refCTe are leaves; paper forms are identified by several fields and so
// are groups. The rows do not mark the five as alternatives, so a reader has to test which one is
// present, entry by entry.
#define NFE310_NFref(M)                \
    M(LEAF, RefNFe, "refNFe")          \
    M(GROUP, RefNF, "refNF", RefNF)    \
    M(GROUP, RefNFP, "refNFP", RefNFP) \
    M(LEAF, RefCTe, "refCTe")          \
    M(GROUP, RefECF, "refECF", RefECF)

// A paper invoice has no access key, so these six fields together identify it. NFE310_RefNFP holds
// the same six in the same order, with two more in the middle.
#define NFE310_RefNF(M)     \
    M(LEAF, CUF, "cUF")     \
    M(LEAF, AAMM, "AAMM")   \
    M(LEAF, CNPJ, "CNPJ")   \
    M(LEAF, Mod, "mod")     \
    M(LEAF, Serie, "serie") \
    M(LEAF, NNF, "nNF")

// Differs from RefNF by CPF and IE, placed between CNPJ and mod, since a rural producer can be a
// person as well as a company. CNPJ and CPF are alternatives, so code that reads just CNPJ misses
// the producers identified by CPF.
#define NFE310_RefNFP(M)    \
    M(LEAF, CUF, "cUF")     \
    M(LEAF, AAMM, "AAMM")   \
    M(LEAF, CNPJ, "CNPJ")   \
    M(LEAF, CPF, "CPF")     \
    M(LEAF, IE, "IE")       \
    M(LEAF, Mod, "mod")     \
    M(LEAF, Serie, "serie") \
    M(LEAF, NNF, "nNF")

// Unlike the other two reference groups, this one carries no issuer, state or month: the coupon is
// identified by the model and two numbers alone.
#define NFE310_RefECF(M)  \
    M(LEAF, Mod, "mod")   \
    M(LEAF, NECF, "nECF") \
    M(LEAF, NCOO, "nCOO")

// CNPJ and CPF are separate leaves for the same role, and the issuer is identified by one of them.
// The address sits one level down, under enderEmit, while the registrations (IE, IEST, IM) are
// direct children. The address type is TEnderEmi, not the TEndereco used for the recipient.
#define NFE310_Emit(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, XNome, "xNome")                     \
    M(LEAF, XFant, "xFant")                     \
    M(GROUP, EnderEmit, "enderEmit", TEnderEmi) \
    M(LEAF, IE, "IE")                           \
    M(LEAF, IEST, "IEST")                       \
    M(LEAF, IM, "IM")                           \
    M(LEAF, CNAE, "CNAE")                       \
    M(LEAF, CRT, "CRT")

// These eleven rows match those of NFE310_TEndereco one for one, yet the two are distinct types.
// An address field added here does not reach the recipient, and code written for one type does not
// accept the other unless it is a template.
#define NFE310_TEnderEmi(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")     \
    M(LEAF, Fone, "fone")

// The issue and payment dates here are dEmi and dPag, a different prefix from the dhEmi of ide. In
// this layout's naming "d" marks a date and "dh" a date with time, so the two kinds of text need
// different parsing.
#define NFE310_Avulsa(M)        \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, XOrgao, "xOrgao")   \
    M(LEAF, Matr, "matr")       \
    M(LEAF, XAgente, "xAgente") \
    M(LEAF, Fone, "fone")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, NDAR, "nDAR")       \
    M(LEAF, DEmi, "dEmi")       \
    M(LEAF, VDAR, "vDAR")       \
    M(LEAF, RepEmi, "repEmi")   \
    M(LEAF, DPag, "dPag")

// The recipient has three possible identifiers, CNPJ, CPF and idEstrangeiro, where the issuer has
// two. Import code that falls back from CNPJ to CPF needs the third step as well, or foreign
// buyers end up without an identifier. indIEDest qualifies IE, so an absent IE should be read
// together with it.
#define NFE310_Dest(M)                          \
    M(LEAF, CNPJ, "CNPJ")                       \
    M(LEAF, CPF, "CPF")                         \
    M(LEAF, IdEstrangeiro, "idEstrangeiro")     \
    M(LEAF, XNome, "xNome")                     \
    M(GROUP, EnderDest, "enderDest", TEndereco) \
    M(LEAF, IndIEDest, "indIEDest")             \
    M(LEAF, IE, "IE")                           \
    M(LEAF, ISUF, "ISUF")                       \
    M(LEAF, IM, "IM")                           \
    M(LEAF, Email, "email")

// Used for enderDest alone. TLocal repeats the street, city and state rows but is a separate
// table, so a change to the common address fields has to be made in three tables: TEnderEmi,
// TEndereco and TLocal.
#define NFE310_TEndereco(M)     \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")           \
    M(LEAF, CEP, "CEP")         \
    M(LEAF, CPais, "cPais")     \
    M(LEAF, XPais, "xPais")     \
    M(LEAF, Fone, "fone")

// Pickup and delivery places carry their owner's CNPJ or CPF inside the address itself, ahead of
// the street. There is no CEP, country or phone here, so code that copies a TEndereco into or out
// of this type has to cope with four fields that have no counterpart.
#define NFE310_TLocal(M)        \
    M(LEAF, CNPJ, "CNPJ")       \
    M(LEAF, CPF, "CPF")         \
    M(LEAF, XLgr, "xLgr")       \
    M(LEAF, Nro, "nro")         \
    M(LEAF, XCpl, "xCpl")       \
    M(LEAF, XBairro, "xBairro") \
    M(LEAF, CMun, "cMun")       \
    M(LEAF, XMun, "xMun")       \
    M(LEAF, UF, "UF")

// Holds one party entitled to fetch the document, by CNPJ or by CPF. InfNFe binds it as GROUP, so
// there is no container type for it; turning it into a list would take a LIST row in
// NFE310_CLASSES as well as a changed row in NFE310_InfNFe.
#define NFE310_AutXML(M)  \
    M(LEAF, CNPJ, "CNPJ") \
    M(LEAF, CPF, "CPF")

// ------------------------------------------------------------------ items and products

#define NFE310_Det(M)                                    \
    M(ATTR, NItem, "nItem")                              \
    M(GROUP, Prod, "prod", Prod)                         \
    M(GROUP, Imposto, "imposto", Imposto)                \
    M(GROUP, ImpostoDevol, "impostoDevol", ImpostoDevol) \
    M(LEAF, InfAdProd, "infAdProd")

// NVE is the one TEXTLIST in the layout: the element repeats but holds plain text, so it has a
// container type and no element type. Units, quantities and prices come twice, as traded (uCom,
// qCom, vUnCom) and as taxed (uTrib, qTrib, vUnTrib); for example 2 boxes at 60.00 may be taxed as
// 24 units at 5.00, both making 120.00, so the two sets must not be mixed. The product-specific
// details differ in shape: med and arma are lists, veicProd and comb are single groups, and
// nRECOPI is a plain leaf.
#define NFE310_Prod(M)                                        \
    M(LEAF, CProd, "cProd")                                   \
    M(LEAF, CEAN, "cEAN")                                     \
    M(LEAF, XProd, "xProd")                                   \
    M(LEAF, NCM, "NCM")                                       \
    M(TEXTLIST, NVE, "NVE", NVEList)                          \
    M(LEAF, EXTIPI, "EXTIPI")                                 \
    M(LEAF, CFOP, "CFOP")                                     \
    M(LEAF, UCom, "uCom")                                     \
    M(LEAF, QCom, "qCom")                                     \
    M(LEAF, VUnCom, "vUnCom")                                 \
    M(LEAF, VProd, "vProd")                                   \
    M(LEAF, CEANTrib, "cEANTrib")                             \
    M(LEAF, UTrib, "uTrib")                                   \
    M(LEAF, QTrib, "qTrib")                                   \
    M(LEAF, VUnTrib, "vUnTrib")                               \
    M(LEAF, VFrete, "vFrete")                                 \
    M(LEAF, VSeg, "vSeg")                                     \
    M(LEAF, VDesc, "vDesc")                                   \
    M(LEAF, VOutro, "vOutro")                                 \
    M(LEAF, IndTot, "indTot")                                 \
    M(GROUP, DI, "DI", DI)                                    \
    M(LIST, DetExport, "detExport", DetExportList, DetExport) \
    M(LEAF, XPed, "xPed")                                     \
    M(LEAF, NItemPed, "nItemPed")                             \
    M(LEAF, NFCI, "nFCI")                                     \
    M(GROUP, VeicProd, "veicProd", VeicProd)                  \
    M(LIST, Med, "med", MedList, Med)                         \
    M(LIST, Arma, "arma", ArmaList, Arma)                     \
    M(GROUP, Comb, "comb", Comb)                              \
    M(LEAF, NRECOPI, "nRECOPI")

// Three dates or places here are easy to confuse by accessor: DDI is the date of the declaration
// and NDI its number, while DDesemb is the date of clearance. CNPJ and UFTerceiro belong with
// tpIntermedio and concern the third party of the import, not the issuer of the invoice.
#define NFE310_DI(M)                      \
    M(LEAF, NDI, "nDI")                   \
    M(LEAF, DDI, "dDI")                   \
    M(LEAF, XLocDesemb, "xLocDesemb")     \
    M(LEAF, UFDesemb, "UFDesemb")         \
    M(LEAF, DDesemb, "dDesemb")           \
    M(LEAF, TpViaTransp, "tpViaTransp")   \
    M(LEAF, VAFRMM, "vAFRMM")             \
    M(LEAF, TpIntermedio, "tpIntermedio") \
    M(LEAF, CNPJ, "CNPJ")                 \
    M(LEAF, UFTerceiro, "UFTerceiro")     \
    M(LEAF, CExportador, "cExportador")   \
    M(GROUP, Adi, "adi", Adi)

// NDraw is bound here for imports and again in NFE310_DetExport for exports. They are separate
// members of separate types, so a reader interested in drawback has to look on both sides.
#define NFE310_Adi(M)                   \
    M(LEAF, NAdicao, "nAdicao")         \
    M(LEAF, NSeqAdic, "nSeqAdic")       \
    M(LEAF, CFabricante, "cFabricante") \
    M(LEAF, VDescDI, "vDescDI")         \
    M(LEAF, NDraw, "nDraw")

// A repeated child of prod, in contrast to DI. The drawback number sits directly on the entry,
// whereas the details of an indirect export are one level further down and exportInd may be absent
// from an entry.
#define NFE310_DetExport(M)                     \
    M(LEAF, NDraw, "nDraw")                     \
    M(GROUP, ExportInd, "exportInd", ExportInd)

// ChNFe here is the key of another invoice, the one under which the goods were received for
// export. It shares its name with the ChNFe of InfProt, which is the key of this document, so the
// path matters when searching by element name.
#define NFE310_ExportInd(M)     \
    M(LEAF, NRE, "nRE")         \
    M(LEAF, ChNFe, "chNFe")     \
    M(LEAF, QExport, "qExport")

// Three members keep capitals from the XML name, CMT, VIN and CCorDENATRAN, and CMod is a leaf
// unrelated to the Mod of ide. Color appears as two codes and a text: cCor and xCor together, and
// cCorDENATRAN on its own further down.
#define NFE310_VeicProd(M)                \
    M(LEAF, TpOp, "tpOp")                 \
    M(LEAF, Chassi, "chassi")             \
    M(LEAF, CCor, "cCor")                 \
    M(LEAF, XCor, "xCor")                 \
    M(LEAF, Pot, "pot")                   \
    M(LEAF, Cilin, "cilin")               \
    M(LEAF, PesoL, "pesoL")               \
    M(LEAF, PesoB, "pesoB")               \
    M(LEAF, NSerie, "nSerie")             \
    M(LEAF, TpComb, "tpComb")             \
    M(LEAF, NMotor, "nMotor")             \
    M(LEAF, CMT, "CMT")                   \
    M(LEAF, Dist, "dist")                 \
    M(LEAF, AnoMod, "anoMod")             \
    M(LEAF, AnoFab, "anoFab")             \
    M(LEAF, TpPint, "tpPint")             \
    M(LEAF, TpVeic, "tpVeic")             \
    M(LEAF, EspVeic, "espVeic")           \
    M(LEAF, VIN, "VIN")                   \
    M(LEAF, CondVeic, "condVeic")         \
    M(LEAF, CMod, "cMod")                 \
    M(LEAF, CCorDENATRAN, "cCorDENATRAN") \
    M(LEAF, Lota, "lota")                 \
    M(LEAF, TpRest, "tpRest")

// One entry is one batch. An item made up of several batches therefore has several med elements,
// and the quantities in qLote are per batch: 30 from one and 70 from another account for 100 units
// of the same item.
#define NFE310_Med(M)         \
    M(LEAF, NLote, "nLote")   \
    M(LEAF, QLote, "qLote")   \
    M(LEAF, DFab, "dFab")     \
    M(LEAF, DVal, "dVal")     \
    M(LEAF, VPMC, "vPMC")

// One entry is one weapon, told apart by the serial numbers nSerie and nCano, which is why prod
// binds it as a list.
#define NFE310_Arma(M)        \
    M(LEAF, TpArma, "tpArma") \
    M(LEAF, NSerie, "nSerie") \
    M(LEAF, NCano, "nCano")   \
    M(LEAF, Descr, "descr")

// Fuel details, with CIDE as an optional level below them. UFCons is the state of consumption and
// can differ from the UF of the recipient's address, so neither should be filled from the other.
#define NFE310_Comb(M)                \
    M(LEAF, CProdANP, "cProdANP")     \
    M(LEAF, PMixGN, "pMixGN")         \
    M(LEAF, CODIF, "CODIF")           \
    M(LEAF, QTemp, "qTemp")           \
    M(LEAF, UFCons, "UFCons")         \
    M(GROUP, CIDE, "CIDE", CIDE)

// The rate vAliqProd is an amount per unit, not a percentage: 1000 units at 0.10 give a vCIDE of
// 100.00. PISQtde and COFINSQtde use the same pair of names in the same way.
#define NFE310_CIDE(M)              \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCIDE, "vCIDE")

// ------------------------------------------------------------------ item taxes: ICMS

#define NFE310_Imposto(M)                    \
    M(LEAF, VTotTrib, "vTotTrib")            \
    M(GROUP, ICMS, "ICMS", ICMS)             \
    M(GROUP, IPI, "IPI", TIpi)               \
    M(GROUP, II, "II", II)                   \
    M(GROUP, ISSQN, "ISSQN", ISSQN)          \
    M(GROUP, PIS, "PIS", PIS)                \
    M(GROUP, PISST, "PISST", PISST)          \
    M(GROUP, COFINS, "COFINS", COFINS)       \
    M(GROUP, COFINSST, "COFINSST", COFINSST)

// An item carries one of these seventeen groups, and the element name tells which tax situation
// applies. The table does not express that choice, so a reader has to test the members for
// presence. Orig is the first row and the tax code the second in each of the seventeen tables, but
// the code is CST in the first eleven and CSOSN in the six whose names start with ICMSSN. A new
// situation needs a NODE row, a table of its own and a row here.
#define NFE310_ICMS(M)                          \
    M(GROUP, ICMS00, "ICMS00", ICMS00)          \
    M(GROUP, ICMS10, "ICMS10", ICMS10)          \
    M(GROUP, ICMS20, "ICMS20", ICMS20)          \
    M(GROUP, ICMS30, "ICMS30", ICMS30)          \
    M(GROUP, ICMS40, "ICMS40", ICMS40)          \
    M(GROUP, ICMS51, "ICMS51", ICMS51)          \
    M(GROUP, ICMS60, "ICMS60", ICMS60)          \
    M(GROUP, ICMS70, "ICMS70", ICMS70)          \
    M(GROUP, ICMS90, "ICMS90", ICMS90)          \
    M(GROUP, ICMSPart, "ICMSPart", ICMSPart)    \
    M(GROUP, ICMSST, "ICMSST", ICMSST)          \
    M(GROUP, ICMSSN101, "ICMSSN101", ICMSSN101) \
    M(GROUP, ICMSSN102, "ICMSSN102", ICMSSN102) \
    M(GROUP, ICMSSN201, "ICMSSN201", ICMSSN201) \
    M(GROUP, ICMSSN202, "ICMSSN202", ICMSSN202) \
    M(GROUP, ICMSSN500, "ICMSSN500", ICMSSN500) \
    M(GROUP, ICMSSN900, "ICMSSN900", ICMSSN900)

// The plain case: base, rate and tax, where pICMS is a percentage. A vBC of 1000.00 at 18.00 goes
// with a vICMS of 180.00. The rows bind the three fields independently and compare nothing, so
// checking the sum is up to the caller.
#define NFE310_ICMS00(M)    \
    M(LEAF, Orig, "orig")   \
    M(LEAF, CST, "CST")     \
    M(LEAF, ModBC, "modBC") \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PICMS, "pICMS") \
    M(LEAF, VICMS, "vICMS")

// The six rows of ICMS00 followed by six for tax substitution, from modBCST to vICMSST. The same
// block of six, in the same order, returns in ICMS30, ICMS70, ICMS90, ICMSPart, ICMSSN201,
// ICMSSN202 and ICMSSN900.
#define NFE310_ICMS10(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

#define NFE310_ICMS20(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBC, "modBC")           \
    M(LEAF, PRedBC, "pRedBC")         \
    M(LEAF, VBC, "vBC")               \
    M(LEAF, PICMS, "pICMS")           \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// Has the substitution block but none of the issuer's own tax rows, so vBC, pICMS and vICMS do not
// exist here. Code that sums vICMS over the items has to treat this group as contributing nothing.
#define NFE310_ICMS30(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBCST, "modBCST")       \
    M(LEAF, PMVAST, "pMVAST")         \
    M(LEAF, PRedBCST, "pRedBCST")     \
    M(LEAF, VBCST, "vBCST")           \
    M(LEAF, PICMSST, "pICMSST")       \
    M(LEAF, VICMSST, "vICMSST")       \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// One element name serves several codes, 40, 41 and 50, so the exact situation has to be read from
// CST and not inferred from the group's name. There is no base or rate, just the relieved amount
// and the reason for it.
#define NFE310_ICMS40(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// The deferral rows sit between the rate and the final tax, following the calculation: with
// vICMSOp 180.00 and pDif 50, vICMSDif is 90.00 and the vICMS left to pay is 90.00. Here vICMS is
// what remains after the deferral, so it need not equal vBC times pICMS.
#define NFE310_ICMS51(M)          \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMSOp, "vICMSOp")   \
    M(LEAF, PDif, "pDif")         \
    M(LEAF, VICMSDif, "vICMSDif") \
    M(LEAF, VICMS, "vICMS")

// Tax was withheld earlier in the chain, so the two amounts carry the suffix Ret and are bound
// under names of their own. Reading VBCST or VICMSST for this group is not possible; a generic
// reader needs a separate branch.
#define NFE310_ICMS60(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, VBCSTRet, "vBCSTRet")     \
    M(LEAF, VICMSSTRet, "vICMSSTRet")

// Joins the first seven rows of ICMS20, the substitution block of ICMS10 and the two relief rows,
// in that order. Its PRedBC precedes VBC, as in ICMS20.
#define NFE310_ICMS70(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBC, "modBC")           \
    M(LEAF, PRedBC, "pRedBC")         \
    M(LEAF, VBC, "vBC")               \
    M(LEAF, PICMS, "pICMS")           \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, ModBCST, "modBCST")       \
    M(LEAF, PMVAST, "pMVAST")         \
    M(LEAF, PRedBCST, "pRedBCST")     \
    M(LEAF, VBCST, "vBCST")           \
    M(LEAF, PICMSST, "pICMSST")       \
    M(LEAF, VICMSST, "vICMSST")       \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// VBC comes before PRedBC, the reverse of ICMS20, ICMS51 and ICMS70; ICMSPart and ICMSSN900 follow
// the order used here. Copying rows from one of the other group would silently swap two members in
// accessor order, with no compile error from the table itself.
#define NFE310_ICMS90(M)              \
    M(LEAF, Orig, "orig")             \
    M(LEAF, CST, "CST")               \
    M(LEAF, ModBC, "modBC")           \
    M(LEAF, VBC, "vBC")               \
    M(LEAF, PRedBC, "pRedBC")         \
    M(LEAF, PICMS, "pICMS")           \
    M(LEAF, VICMS, "vICMS")           \
    M(LEAF, ModBCST, "modBCST")       \
    M(LEAF, PMVAST, "pMVAST")         \
    M(LEAF, PRedBCST, "pRedBCST")     \
    M(LEAF, VBCST, "vBCST")           \
    M(LEAF, PICMSST, "pICMSST")       \
    M(LEAF, VICMSST, "vICMSST")       \
    M(LEAF, VICMSDeson, "vICMSDeson") \
    M(LEAF, MotDesICMS, "motDesICMS")

// The first thirteen rows equal those of ICMS90. The last two differ: in place of the relief
// amount and reason stand the share of the base taxed by the operation itself, pBCOp, and the
// state that receives the substitution tax, UFST.
#define NFE310_ICMSPart(M)        \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CST, "CST")           \
    M(LEAF, ModBC, "modBC")       \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, PRedBC, "pRedBC")     \
    M(LEAF, PICMS, "pICMS")       \
    M(LEAF, VICMS, "vICMS")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")   \
    M(LEAF, PBCOp, "pBCOp")       \
    M(LEAF, UFST, "UFST")

// Begins with the four rows of ICMS60 and adds the pair with the suffix Dest, the amounts for the
// destination state. The type shares its name with the ending of leaves such as vICMSST, but it is
// a whole group and not an amount.
#define NFE310_ICMSST(M)                \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CST, "CST")                 \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, VICMSSTRet, "vICMSSTRet")   \
    M(LEAF, VBCSTDest, "vBCSTDest")     \
    M(LEAF, VICMSSTDest, "vICMSSTDest")

// ------------------------------------------------------------------ Simples Nacional, IPI, II, ISSQN

#define NFE310_ICMSSN101(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// Carries no amounts at all. One element serves several codes, among them 102 and 103, so CSOSN is
// what tells the cases apart.
#define NFE310_ICMSSN102(M) \
    M(LEAF, Orig, "orig")   \
    M(LEAF, CSOSN, "CSOSN")

// The substitution block followed by the credit pair pCredSN and vCredICMSSN, which ICMSSN101 has
// without the block. The credit passes to the buyer and is no tax charged on this invoice, so it
// does not belong in a sum of vICMS.
#define NFE310_ICMSSN201(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, ModBCST, "modBCST")         \
    M(LEAF, PMVAST, "pMVAST")           \
    M(LEAF, PRedBCST, "pRedBCST")       \
    M(LEAF, VBCST, "vBCST")             \
    M(LEAF, PICMSST, "pICMSST")         \
    M(LEAF, VICMSST, "vICMSST")         \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// The same as ICMSSN201 up to vICMSST, without the credit pair. A reader that shares code between
// the two has to leave out the credit here.
#define NFE310_ICMSSN202(M)       \
    M(LEAF, Orig, "orig")         \
    M(LEAF, CSOSN, "CSOSN")       \
    M(LEAF, ModBCST, "modBCST")   \
    M(LEAF, PMVAST, "pMVAST")     \
    M(LEAF, PRedBCST, "pRedBCST") \
    M(LEAF, VBCST, "vBCST")       \
    M(LEAF, PICMSST, "pICMSST")   \
    M(LEAF, VICMSST, "vICMSST")

// The counterpart of ICMS60, with CSOSN in the place of CST and the same two withheld amounts.
#define NFE310_ICMSSN500(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, VBCSTRet, "vBCSTRet")       \
    M(LEAF, VICMSSTRet, "vICMSSTRet")

// The widest of the Simples Nacional groups: own tax in the order of ICMS90, then the substitution
// block, then the credit pair of ICMSSN101. It has no vICMSDeson or motDesICMS, which its
// counterpart ICMS90 does have.
#define NFE310_ICMSSN900(M)             \
    M(LEAF, Orig, "orig")               \
    M(LEAF, CSOSN, "CSOSN")             \
    M(LEAF, ModBC, "modBC")             \
    M(LEAF, VBC, "vBC")                 \
    M(LEAF, PRedBC, "pRedBC")           \
    M(LEAF, PICMS, "pICMS")             \
    M(LEAF, VICMS, "vICMS")             \
    M(LEAF, ModBCST, "modBCST")         \
    M(LEAF, PMVAST, "pMVAST")           \
    M(LEAF, PRedBCST, "pRedBCST")       \
    M(LEAF, VBCST, "vBCST")             \
    M(LEAF, PICMSST, "pICMSST")         \
    M(LEAF, VICMSST, "vICMSST")         \
    M(LEAF, PCredSN, "pCredSN")         \
    M(LEAF, VCredICMSSN, "vCredICMSSN")

// The type is called TIpi although the element under imposto is IPI, because the type name IPI is
// taken by the returned tax under impostoDevol. Both names live in the same namespace, so the two
// types can't be merged or renamed independently. The five leaves describe the classification; the
// tax itself is in IPITrib or, when nothing is charged, IPINT.
#define NFE310_TIpi(M)                    \
    M(LEAF, ClEnq, "clEnq")               \
    M(LEAF, CNPJProd, "CNPJProd")         \
    M(LEAF, CSelo, "cSelo")               \
    M(LEAF, QSelo, "qSelo")               \
    M(LEAF, CEnq, "cEnq")                 \
    M(GROUP, IPITrib, "IPITrib", IPITrib) \
    M(GROUP, IPINT, "IPINT", IPINT)

// Two ways to calculate share one group: vBC with the percentage pIPI, or qUnid with the amount
// per unit vUnid. With vBC 500.00 and pIPI 10.00, or with 100 units at 0.50, vIPI is 50.00. Test
// which pair is filled before using it; vIPI is common to both.
#define NFE310_IPITrib(M)   \
    M(LEAF, CST, "CST")     \
    M(LEAF, VBC, "vBC")     \
    M(LEAF, PIPI, "pIPI")   \
    M(LEAF, QUnid, "qUnid") \
    M(LEAF, VUnid, "vUnid") \
    M(LEAF, VIPI, "vIPI")

// Just the code, with no amount to read. A missing vIPI on an item is therefore normal when this
// group is present.
#define NFE310_IPINT(M) \
    M(LEAF, CST, "CST")

// Import tax. There is no CST and no rate, so the tax can't be recalculated from this group: vII
// and vIOF have to be taken as they are written.
#define NFE310_II(M)              \
    M(LEAF, VBC, "vBC")           \
    M(LEAF, VDespAdu, "vDespAdu") \
    M(LEAF, VII, "vII")           \
    M(LEAF, VIOF, "vIOF")

// vAliq is a rate in spite of its "v" prefix, which elsewhere marks an amount: a vBC of 200.00 at
// 5.00 goes with a vISSQN of 10.00. Two municipality codes appear, cMunFG and cMun, and they may
// differ. For a service item this group takes the place of the goods tax ICMS, so code that
// expects an ICMS group on each item has to allow for its absence.
#define NFE310_ISSQN(M)                   \
    M(LEAF, VBC, "vBC")                   \
    M(LEAF, VAliq, "vAliq")               \
    M(LEAF, VISSQN, "vISSQN")             \
    M(LEAF, CMunFG, "cMunFG")             \
    M(LEAF, CListServ, "cListServ")       \
    M(LEAF, VDeducao, "vDeducao")         \
    M(LEAF, VOutro, "vOutro")             \
    M(LEAF, VDescIncond, "vDescIncond")   \
    M(LEAF, VDescCond, "vDescCond")       \
    M(LEAF, VISSRet, "vISSRet")           \
    M(LEAF, IndISS, "indISS")             \
    M(LEAF, CServico, "cServico")         \
    M(LEAF, CMun, "cMun")                 \
    M(LEAF, CPais, "cPais")               \
    M(LEAF, NProcesso, "nProcesso")       \
    M(LEAF, IndIncentivo, "indIncentivo")

// ------------------------------------------------------------------ PIS, COFINS, returned IPI, totals

#define NFE310_PIS(M)                     \
    M(GROUP, PISAliq, "PISAliq", PISAliq) \
    M(GROUP, PISQtde, "PISQtde", PISQtde) \
    M(GROUP, PISNT, "PISNT", PISNT)       \
    M(GROUP, PISOutr, "PISOutr", PISOutr)

// Tax by percentage: 200.00 at 1.65 gives 3.30. The presence of this group, not the value of CST,
// is what tells the importer that vBC and pPIS are the fields to read.
#define NFE310_PISAliq(M) \
    M(LEAF, CST, "CST")   \
    M(LEAF, VBC, "vBC")   \
    M(LEAF, PPIS, "pPIS") \
    M(LEAF, VPIS, "vPIS")

// Tax by quantity: 100 units at 0.05 give 5.00. vAliqProd is money per unit and has no vBC beside
// it, so dividing it by 100 as if it were a percentage would be wrong.
#define NFE310_PISQtde(M)           \
    M(LEAF, CST, "CST")             \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// Untaxed items carry the code alone. It still counts as one of the four alternatives under PIS,
// so the group's absence and the tax's absence are different things.
#define NFE310_PISNT(M) \
    M(LEAF, CST, "CST")

// Combines the percentage pair of PISAliq with the quantity pair of PISQtde, and an item fills one
// of them. vPIS is the result in either case and is the simplest field to read across the
// alternatives.
#define NFE310_PISOutr(M)           \
    M(LEAF, CST, "CST")             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PPIS, "pPIS")           \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// The rows of PISOutr without CST. It is a sibling of PIS under imposto, not a fifth alternative
// within it, so an item can have both, and a total of vPIS has to keep the two apart.
#define NFE310_PISST(M)             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PPIS, "pPIS")           \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VPIS, "vPIS")

// Mirrors NFE310_PIS group by group, with the same four alternatives in the same order. A change
// to the way one tax is read usually has to be repeated for the other.
#define NFE310_COFINS(M)                           \
    M(GROUP, COFINSAliq, "COFINSAliq", COFINSAliq) \
    M(GROUP, COFINSQtde, "COFINSQtde", COFINSQtde) \
    M(GROUP, COFINSNT, "COFINSNT", COFINSNT)       \
    M(GROUP, COFINSOutr, "COFINSOutr", COFINSOutr)

// Same shape as PISAliq, but the rate and the result are named pCOFINS and vCOFINS, so the tables
// can't be shared between the two taxes.
#define NFE310_COFINSAliq(M)    \
    M(LEAF, CST, "CST")         \
    M(LEAF, VBC, "vBC")         \
    M(LEAF, PCOFINS, "pCOFINS") \
    M(LEAF, VCOFINS, "vCOFINS")

// The base and the rate use the same XML names as in PISQtde, qBCProd and vAliqProd; just the
// result is named after the tax. A search by element name alone finds both, so the parent group
// has to be part of the path.
#define NFE310_COFINSQtde(M)        \
    M(LEAF, CST, "CST")             \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

#define NFE310_COFINSNT(M) \
    M(LEAF, CST, "CST")

// As in PISOutr, either vBC with pCOFINS or qBCProd with vAliqProd is filled, and the other pair
// is absent. Absent fields must not be taken as zero factors, or the recalculated tax becomes
// zero.
#define NFE310_COFINSOutr(M)        \
    M(LEAF, CST, "CST")             \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PCOFINS, "pCOFINS")     \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// Like PISST, it hangs directly under imposto and has no CST.
#define NFE310_COFINSST(M)          \
    M(LEAF, VBC, "vBC")             \
    M(LEAF, PCOFINS, "pCOFINS")     \
    M(LEAF, QBCProd, "qBCProd")     \
    M(LEAF, VAliqProd, "vAliqProd") \
    M(LEAF, VCOFINS, "vCOFINS")

// Belongs to det and not to imposto: the returned tax stands beside the item's own taxes. pDevol
// is the percentage of goods returned; with 50.00, half of the original IPI is given back in
// vIPIDevol.
#define NFE310_ImpostoDevol(M) \
    M(LEAF, PDevol, "pDevol")  \
    M(GROUP, IPI, "IPI", IPI)

// The returned tax, not the tax charged on the item, which is TIpi. Its one amount is named
// vIPIDevol, so it can't be mistaken for the vIPI of IPITrib once the member is reached.
#define NFE310_IPI(M)               \
    M(LEAF, VIPIDevol, "vIPIDevol")

// Goods, services and withheld taxes are totaled separately, each in a group that may be missing.
// An invoice without services, for instance, has no ISSQNtot.
#define NFE310_Total(M)                      \
    M(GROUP, ICMSTot, "ICMSTot", ICMSTot)    \
    M(GROUP, ISSQNtot, "ISSQNtot", ISSQNtot) \
    M(GROUP, RetTrib, "retTrib", RetTrib)

// The names do not quite follow the item groups: the substitution tax that an item calls vICMSST
// is totaled here as vST, while its base keeps the name vBCST. vNF is the value of the whole
// invoice, and vTotTrib is an informative estimate of taxes that does not add to it.
#define NFE310_ICMSTot(M)                 \
    M(LEAF, VBC, "vBC")                   \
    M(LEAF, VICMS, "vICMS")               \
    M(LEAF, VICMSDeson, "vICMSDeson")     \
    M(LEAF, VBCST, "vBCST")               \
    M(LEAF, VST, "vST")                   \
    M(LEAF, VProd, "vProd")               \
    M(LEAF, VFrete, "vFrete")             \
    M(LEAF, VSeg, "vSeg")                 \
    M(LEAF, VDesc, "vDesc")               \
    M(LEAF, VII, "vII")                   \
    M(LEAF, VIPI, "vIPI")                 \
    M(LEAF, VPIS, "vPIS")                 \
    M(LEAF, VCOFINS, "vCOFINS")           \
    M(LEAF, VOutro, "vOutro")             \
    M(LEAF, VNF, "vNF")                   \
    M(LEAF, VTotTrib, "vTotTrib")

// Service totals. vBC, vPIS, vCOFINS and vOutro have the same names as in ICMSTot but refer to the
// services, so the two sets must not overwrite each other on import. The tax itself is vISS here
// and vISSQN on the item.
#define NFE310_ISSQNtot(M)              \
    M(LEAF, VServ, "vServ")             \
    M(LEAF, VBC, "vBC")                 \
    M(LEAF, VISS, "vISS")               \
    M(LEAF, VPIS, "vPIS")               \
    M(LEAF, VCOFINS, "vCOFINS")         \
    M(LEAF, DCompet, "dCompet")         \
    M(LEAF, VDeducao, "vDeducao")       \
    M(LEAF, VOutro, "vOutro")           \
    M(LEAF, VDescIncond, "vDescIncond") \
    M(LEAF, VDescCond, "vDescCond")     \
    M(LEAF, VISSRet, "vISSRet")         \
    M(LEAF, CRegTrib, "cRegTrib")

// Amounts withheld by the payer. Income tax and social security come with their base, vBCIRRF and
// vBCRetPrev; PIS, COFINS and CSLL are given as amounts alone, so there is no base to check them
// against.
#define NFE310_RetTrib(M)             \
    M(LEAF, VRetPIS, "vRetPIS")       \
    M(LEAF, VRetCOFINS, "vRetCOFINS") \
    M(LEAF, VRetCSLL, "vRetCSLL")     \
    M(LEAF, VBCIRRF, "vBCIRRF")       \
    M(LEAF, VIRRF, "vIRRF")           \
    M(LEAF, VBCRetPrev, "vBCRetPrev") \
    M(LEAF, VRetPrev, "vRetPrev")

// ------------------------------------------------------------------ transport, billing, payment, others

#define NFE310_Transp(M)                                \
    M(LEAF, ModFrete, "modFrete")                       \
    M(GROUP, Transporta, "transporta", Transporta)      \
    M(GROUP, RetTransp, "retTransp", RetTransp)         \
    M(GROUP, VeicTransp, "veicTransp", TVeiculo)        \
    M(LIST, Reboque, "reboque", TVeiculoList, TVeiculo) \
    M(LEAF, Vagao, "vagao")                             \
    M(LEAF, Balsa, "balsa")                             \
    M(LIST, Vol, "vol", VolList, Vol)

// The carrier's address is one line of text, xEnder, with city and state beside it. It is not
// split into street, number and district, so it does not fit the address types used for the
// parties.
#define NFE310_Transporta(M)  \
    M(LEAF, CNPJ, "CNPJ")     \
    M(LEAF, CPF, "CPF")       \
    M(LEAF, XNome, "xNome")   \
    M(LEAF, IE, "IE")         \
    M(LEAF, XEnder, "xEnder") \
    M(LEAF, XMun, "xMun")     \
    M(LEAF, UF, "UF")

// Tax withheld on the freight service. The rate and the tax have the suffix Ret and are not part
// of the goods tax in ICMSTot. vServ here is the price of the freight, unlike the vServ of
// ISSQNtot.
#define NFE310_RetTransp(M)       \
    M(LEAF, VServ, "vServ")       \
    M(LEAF, VBCRet, "vBCRet")     \
    M(LEAF, PICMSRet, "pICMSRet") \
    M(LEAF, VICMSRet, "vICMSRet") \
    M(LEAF, CFOP, "CFOP")         \
    M(LEAF, CMunFG, "cMunFG")

// Used in two ways by NFE310_Transp: veicTransp is a single child and reboque a list of the same
// type. A field added here appears on the towing vehicle and on the trailers alike.
#define NFE310_TVeiculo(M)  \
    M(LEAF, Placa, "placa") \
    M(LEAF, UF, "UF")       \
    M(LEAF, RNTC, "RNTC")

// Volumes repeat, and each has a list of seals of its own, so this is a list within a list: two
// volumes with three seals each hold six lacres elements in two separate containers. Weights are
// per volume entry; the shipment's total is the sum over the list.
#define NFE310_Vol(M)                             \
    M(LEAF, QVol, "qVol")                         \
    M(LEAF, Esp, "esp")                           \
    M(LEAF, Marca, "marca")                       \
    M(LEAF, NVol, "nVol")                         \
    M(LEAF, PesoL, "pesoL")                       \
    M(LEAF, PesoB, "pesoB")                       \
    M(LIST, Lacres, "lacres", LacresList, Lacres)

// A wrapper around a single text. The repeated element is lacres and the number sits in a child of
// it, so it needs a NODE and a LIST, unlike NVE, whose repeated element holds the text directly.
#define NFE310_Lacres(M)      \
    M(LEAF, NLacre, "nLacre")

// The invoice and the installment are independent: an installment can be present without fat, so
// code should test each group by itself.
#define NFE310_Cobr(M)        \
    M(GROUP, Fat, "fat", Fat) \
    M(GROUP, Dup, "dup", Dup)

// The three amounts belong together as original less discount: 1000.00 less 50.00 leaves a vLiq of
// 950.00. vDesc here is the discount on the bill and not the one summed in ICMSTot.
#define NFE310_Fat(M)       \
    M(LEAF, NFat, "nFat")   \
    M(LEAF, VOrig, "vOrig") \
    M(LEAF, VDesc, "vDesc") \
    M(LEAF, VLiq, "vLiq")

// Number, due date and amount of an installment. The type has no container in NFE310_CLASSES, so
// reading several of them would take a LIST row there and a LIST in place of GROUP in NFE310_Cobr.
#define NFE310_Dup(M)       \
    M(LEAF, NDup, "nDup")   \
    M(LEAF, DVenc, "dVenc") \
    M(LEAF, VDup, "vDup")

// card applies to card payments and is absent for the rest, so its fields must not be required
// when tPag names another means.
#define NFE310_Pag(M)            \
    M(LEAF, TPag, "tPag")        \
    M(LEAF, VPag, "vPag")        \
    M(GROUP, Card, "card", Card)

// CNPJ identifies the company that processed the card payment, not the issuer or the buyer. It is
// one of several members of that name in the layout, each with its meaning set by the parent.
#define NFE310_Card(M)        \
    M(LEAF, CNPJ, "CNPJ")     \
    M(LEAF, TBand, "tBand")   \
    M(LEAF, CAut, "cAut")

// The two leaves are free text for two audiences, the tax authority and the recipient. The groups
// below them hold structured notes, each pairing a field name with its text.
#define NFE310_InfAdic(M)                    \
    M(LEAF, InfAdFisco, "infAdFisco")        \
    M(LEAF, InfCpl, "infCpl")                \
    M(GROUP, ObsCont, "obsCont", ObsCont)    \
    M(GROUP, ObsFisco, "obsFisco", ObsFisco) \
    M(GROUP, ProcRef, "procRef", ProcRef)

// The name of the note is an attribute and its content a child element: xCampo might be "Order"
// and xTexto "123". The two are bound by different kinds, so changing ATTR to LEAF would look for
// a child element that does not exist.
#define NFE310_ObsCont(M)     \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// The same two rows as ObsCont, kept as a type of its own, so code handling both notes needs an
// overload or a template.
#define NFE310_ObsFisco(M)    \
    M(ATTR, XCampo, "xCampo") \
    M(LEAF, XTexto, "xTexto")

// indProc tells where the process named by nProc originates, so a process number is ambiguous
// without it.
#define NFE310_ProcRef(M)       \
    M(LEAF, NProc, "nProc")     \
    M(LEAF, IndProc, "indProc")

// Filled for exports. UFSaidaPais is the state where the goods leave the country, which need not
// be the issuer's state.
#define NFE310_Exporta(M)                 \
    M(LEAF, UFSaidaPais, "UFSaidaPais")   \
    M(LEAF, XLocExporta, "xLocExporta")   \
    M(LEAF, XLocDespacho, "xLocDespacho")

// xPed is the order for the whole document. prod has an xPed as well, for a single item, so an
// importer that matches orders has to choose which one takes precedence when both are given.
#define NFE310_Compra(M)    \
    M(LEAF, XNEmp, "xNEmp") \
    M(LEAF, XPed, "xPed")   \
    M(LEAF, XCont, "xCont")

// ------------------------------------------------------------------ cane supply, signature, protocol

#define NFE310_Cana(M)                            \
    M(LEAF, Safra, "safra")                       \
    M(LEAF, Ref, "ref")                           \
    M(LIST, ForDia, "forDia", ForDiaList, ForDia) \
    M(LEAF, QTotMes, "qTotMes")                   \
    M(LEAF, QTotAnt, "qTotAnt")                   \
    M(LEAF, QTotGer, "qTotGer")                   \
    M(GROUP, Deduc, "deduc", Deduc)               \
    M(LEAF, VFor, "vFor")                         \
    M(LEAF, VTotDed, "vTotDed")                   \
    M(LEAF, VLiqFor, "vLiqFor")

// One entry is one day's supply, with the day in an attribute and the quantity in an element. The
// attribute identifies the entry; its position in the list does not, since days without a delivery
// are left out.
#define NFE310_ForDia(M)  \
    M(ATTR, Dia, "dia")   \
    M(LEAF, Qtde, "qtde")

// A deduction's description and amount. cana carries the sum separately in vTotDed, so that leaf,
// and not this group, is the figure to use when working out the net value.
#define NFE310_Deduc(M)   \
    M(LEAF, XDed, "xDed") \
    M(LEAF, VDed, "vDed")

// versao is bound three times, on nfeProc, infNFe and protNFe, and they are independent
// attributes. The Signature here would cover the protocol, not the invoice, whose signature is the
// member of TNFe; checking one says nothing about the other.
#define NFE310_TProtNFe(M)                          \
    M(ATTR, Versao, "versao")                       \
    M(GROUP, InfProt, "infProt", InfProt)           \
    M(GROUP_NS, Signature, "Signature", SignatureType, ::xml_binding::kXMLDSigNamespace)

// The authority's answer. chNFe is the 44-digit access key, while the Id of infNFe is the same key
// behind the prefix "NFe", 47 characters in total, so the prefix has to come off before the two
// are compared. A protocol group can also report a refusal, so its presence is no proof of
// authorization: cStat has to be read. digVal is the digest of the invoice as the authority
// received it, comparable with the digest in the invoice's own signature.
#define NFE310_InfProt(M)         \
    M(ATTR, Id, "Id")             \
    M(LEAF, TpAmb, "tpAmb")       \
    M(LEAF, VerAplic, "verAplic") \
    M(LEAF, ChNFe, "chNFe")       \
    M(LEAF, DhRecbto, "dhRecbto") \
    M(LEAF, NProt, "nProt")       \
    M(LEAF, DigVal, "digVal")     \
    M(LEAF, CStat, "cStat")       \
    M(LEAF, XMotivo, "xMotivo")
