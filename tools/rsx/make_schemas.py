#!/usr/bin/env python3
"""Writes rsx/<version>/RAWSX.xsd, our own stand-in schemas of the RAW XML exchange files.

Every element that the readers take and the writers write is declared, so that an element
nobody knows is refused; numbers the readers turn into keys and amounts are typed. Text
blocks keep an open content: their markup is read by prefix (alinea.*, tabel.*, tr*, td*).
The suffixes that the readers strip (.mop, .ro, .nvi, ...) are accepted on every element
outside the contract info and the text markup, as files place them freely.

Run from the repository root after changing a list: tools/rsx/make_schemas.py
"""
import os

VERSIONS = ["1.4", "1.5", "1.6", "1.71"]
# Roots of each version; the call-off order exists from 1.71 on.
ROOTS = ["raw.bestek", "raw.overeenkomst", "raw.raamovereenkomst", "raw.stt.meer.minder",
         "raw.nvi", "raw.nvi.zop", "raw.nvi.mop", "raw.nvi.ro", "raw.inschrijvingsstaat",
         "raw.inschrijvingsstaat.raamovereenkomst", "raw.inschrijvingsstaat.meer.minder"]
ROOTS_FROM_171 = ["raw.deelopdracht.raamovereenkomst"]
CATALOGUE_ROOT = "dl3.compleet"

SUFFIXES = [".mop", ".ro", ".nvi", ".nvi.zop", ".nvi.ro", ".nvi.mop", ".meer.minder", ".do",
            ".ovk.mop", ".ovk.ro", ".verpl.mop", ".verpl.ro"]

# The part elements directly under a root.
ROOT_PARTS = ["dl2.compleet", "dl22.compleet", "dl22.vsub.compleet", "dl22.staart.compleet",
              "ins.stt.voorsubtot", "ins.stt.staart"]
SUFFIXED_ROOT_PARTS = ROOT_PARTS
PLAIN_ROOT_PARTS = ["dlx.koptekst", "dlx.voor.compleet", "dl0.compleet", "dl1.compleet",
                    "dl3.compleet", "dlx.na.compleet", "dlx.voor.inschrijving.compleet",
                    "ins.stt.voorblad", "raw.bijdrageformulier", "dlx.inschrijvingsbiljet",
                    "dlx.voorblad.inschrijvingsstaat", "dl21.compleet", "dl22.verkl.compleet"]

# Elements whose children are elements of this list (and text): the trees of the parts.
STRUCTURE = """
dl2.compleet dl21.compleet dl22.compleet dl22.vsub.compleet dl22.staart.compleet
dl22.verkl.compleet dl22.resultaatsverpl dl0.compleet dl1.compleet dlx.voor.compleet
dlx.na.compleet dlx.voor.inschrijving.compleet dlx.vrij.gedeelte dlx.paragraaf
dlx.paragraafaanduiding dlx.paragraafnaam dlx.paragraafnummer dlx.paragraafvoorloopnr
dlx.deel.naam
dl22.bpost.6cijfer.0 dl22.bpost.6cijfer.0.do dl22.bpost.6cijfer.0.meer.minder
dl22.bpost.6cijfer.0.nvi dl22.bpost.6cijfer.0.nvi.ro dl22.bpost.6cijfer.0.ro
dl22.bpost.6cijfer.volg dl22.bpost.6cijfer.volg.nvi dl22.bpost.tussenhoofd
dl22.bpost.tussenhoofd.nvi dl22.hoofdcode dl22.eenheid.res.verpl dl22.eenheid.res.verpl.ro
behoort.tot.raamovk deficode deficode.positie deficode.inhoud positie.nr inhoud.nr
werkcategorie.nr werkcategorie.naam subwerkcategorie.nr subwerkcategorie.naam
hoofdcode.volgnr cat.resultaatsbeschrijving cat.subwerkcategorie bouwstof.omschr
dl22.staart.1cijfer dl22.staart.2cijfer.ak dl22.staart.2cijfer.bijdrage
dl22.staart.2cijfer.bijdrage.nvi dl22.staart.2cijfer.ek dl22.staart.2cijfer.ek.nvi
dl22.staart.2cijfer.krt dl22.staart.2cijfer.krt.ro dl22.staart.2cijfer.stelpost
dl22.staart.2cijfer.stelpost.nvi dl22.staart.2cijfer.uk dl22.staart.2cijfer.wr
dl22.staart.6cijfer dl22.staart.6cijfer.0 dl22.staart.6cijfer.0.bijdrage
dl22.staart.6cijfer.0.bijdrage.nvi dl22.staart.6cijfer.0.bijdrage.nvi.ro
dl22.staart.6cijfer.0.bijdrage.ro dl22.staart.6cijfer.0.ek dl22.staart.6cijfer.0.ek.nvi
dl22.staart.6cijfer.0.ek.nvi.mop dl22.staart.6cijfer.0.stelpost
dl22.staart.6cijfer.0.stelpost.nvi dl22.staart.6cijfer.ak dl22.staart.6cijfer.ak.ro
dl22.staart.6cijfer.bijdrage dl22.staart.6cijfer.bijdrage.ro dl22.staart.6cijfer.ek
dl22.staart.6cijfer.ek.ovr dl22.staart.6cijfer.ek.tot dl22.staart.6cijfer.krt
dl22.staart.6cijfer.krt.ro dl22.staart.6cijfer.ovr dl22.staart.6cijfer.stelpost
dl22.staart.6cijfer.stelpost.nvi dl22.staart.6cijfer.tot dl22.staart.6cijfer.uk
dl22.staart.6cijfer.uk.ro dl22.staart.6cijfer.wr dl22.staart.6cijfer.wr.ro
dl22.staart.eenheid dl22.staart.eenheid.ro dl22.staart.tussenhfd
dl22.staart.tussenhfd.bijdrage dl22.staart.tussenhfd.ek dl22.staart.tussenhfd.stelpost
ins.stt.voorsubtot ins.stt.staart ins.stt.staart.ro ins.stt.voorblad ins.stt.bpost.6cijfer.0
ins.stt.bpost.6cijfer.0.ro ins.stt.meer.minder.bpost.6cijfer.0
ins.stt.meer.minder.staart.6cijfer.0.ak ins.stt.meer.minder.staart.6cijfer.0.bijdrage
ins.stt.meer.minder.staart.6cijfer.0.ek ins.stt.meer.minder.staart.6cijfer.0.stelpost
ins.stt.meer.minder.staart.6cijfer.0.uk ins.stt.meer.minder.staart.6cijfer.0.wr
ins.stt.ro.staart.6cijfer.0.ek ins.stt.ro.staart.6cijfer.0.ek.ovr
ins.stt.ro.staart.6cijfer.0.ek.tot ins.stt.ro.staart.6cijfer.0.stelpost
ins.stt.staart.6cijfer.0 ins.stt.staart.6cijfer.0.ak ins.stt.staart.6cijfer.0.ak.ro
ins.stt.staart.6cijfer.0.bijdrage ins.stt.staart.6cijfer.0.bijdrage.ro
ins.stt.staart.6cijfer.0.ek ins.stt.staart.6cijfer.0.ek.ovr ins.stt.staart.6cijfer.0.ek.tot
ins.stt.staart.6cijfer.0.krt ins.stt.staart.6cijfer.0.krt.ro ins.stt.staart.6cijfer.0.stelpost
ins.stt.staart.6cijfer.0.uk ins.stt.staart.6cijfer.0.uk.ro ins.stt.staart.6cijfer.0.wr
ins.stt.staart.6cijfer.0.wr.ro
bpl.hoofdstuk bpl.hoofdstuk0109 bpl.hoofdstuk1099 bpl.deelhoofdstuk bpl.paragraaf.hfd0109
bpl.paragraaf.hfd1099 bpl.paragraaf1 bpl.paragraaf2 bpl.artikel bpl.lid dl3.hoofdstuk
hoofdstuk.nr hoofdstuk.nr0109 hoofdstuk.nr1099 hoofdstuk.naam deelhoofdstuk.nr
deelhoofdstuk.naam paragraaf.nr1 paragraaf.nr2 paragraaf1.nr paragraaf2.nr paragraaf.naam
artikel.nr artikel.hoofd lid.nr
versie.informatie versie.datum versie.eigen.tekst versie.kenmerk.nieuw
versie.laatste.mutatie versie.status
eenheid bouwstof catalogus niet
"""

# Text blocks: any markup inside, the declared elements checked where they stand.
TEXT = """
dlx.koptekst dlx.paragraaftekst bpl.lidtekst raw.bijdrageformulier dlx.inschrijvingsbiljet
dlx.voorblad.inschrijvingsstaat inschrijvingsbiljet inschrijvingsstaat
voorblad.inschrijvingsstaat romptekst aanwijzings.tekst bestekschrijvers.invultekst
bestekschrijvers.vrijetekst deficode.inhoud.tekst dl22.tussenhfd.tekst dl22.staart.eindtekst
hoofdcode.hoofdtekst hoofdcode.tekstblok hoofdcode.titel.vastetekst
hoofdcode.titel.vrijetekst hoofdcode.vastetekst hoofdcode.vrijetekst
alinea.inschrijvingsdocument tabel tabel.eenvoudig tabel.uitgebreid table tr tr.eenvoudig
tr.uitgebreid td td.eenvoudig td.uitgebreid ul.catalogus ul.eenvoudig li li.eenvoudig
p a b i u em sup sub br tab
"""

# Numbers of items and tail items: at most six digits, as the key holds them.
ITEM_NUMBERS = """
dl22.bpost.nr6.0 dl22.bpost.nr6.volg dl22.bpost.tussenhoofdnr dl22.staart.nr
dl22.staart.nr6 dl22.staart.nr6.0 dl22.staart.nr6.0.bijdrage dl22.staart.nr6.0.ek
dl22.staart.nr6.0.stelpost dl22.staart.nr6.ak dl22.staart.nr6.ek.ovr dl22.staart.nr6.ek.tot
dl22.staart.nr6.krt dl22.staart.nr6.uk dl22.staart.nr6.wr dl22.staart.tussenhoofdnr
dl22.staart.tussenhoofdnr.bijdrage dl22.staart.tussenhoofdnr.ek
dl22.staart.tussenhoofdnr.stelpost
"""
ONE_DIGIT = "dl22.staart.nr1"
TWO_DIGITS = """
dl22.staart.nr2.ak dl22.staart.nr2.bijdrage dl22.staart.nr2.ek dl22.staart.nr2.krt
dl22.staart.nr2.krt.ro dl22.staart.nr2.stelpost dl22.staart.nr2.uk dl22.staart.nr2.wr
"""
# Quantities, prices, amounts and percentages: decimal numbers, or empty for none.
AMOUNTS = """
dl22.hoev.res.verpl dl22.hoev.res.verpl.do dl22.hoev.res.verpl.meer.minder
dl22.hoev.res.verpl.mop dl22.hoev.res.verpl.ro dl22.hoev.ter.inl dl22.prijs.per.eenheid
dl22.prijs.per.eenheid.do dl22.totaal.bedrag dl22.totaal.bedrag.do
dl22.staart.bijdrage.percentage dl22.staart.hoev.res.verpl dl22.staart.hoev.res.verpl.mop
dl22.staart.hoev.res.verpl.ro dl22.staart.hoev.res.verpl.stelpost
dl22.staart.hoev.res.verpl.stelpost.mop ins.stt.hoev.res.verpl
ins.stt.hoev.res.verpl.meer.minder ins.stt.hoev.res.verpl.ro ins.stt.prijs.per.eenheid
ins.stt.staart.hoev.res.verpl ins.stt.staart.hoev.res.verpl.meer.minder
ins.stt.staart.hoev.res.verpl.ro ins.stt.staart.hoev.res.verpl.stelpost ins.stt.totaal.bedrag
"""

CONTRACT_FIELDS = ["versie.jaarversie", "raw.xml.versie", "raw.bestek.nr",
                   "raw.bestek.nr.additioneel", "raw.bestek.omschrijving",
                   "raw.contr.aangemaakt", "raw.contr.gewijzigd", "raw.code.licentiehouder"]

# Text-block elements with attributes that the readers take as numbers.
TYPED_TEXT = """  <xs:element name="alinea.paragraaf"><xs:complexType mixed="true"><xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence><xs:attribute name="inspring" type="decimalOrEmpty"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  <xs:element name="col"><xs:complexType><xs:attribute name="width" type="decimalOrEmpty"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  <xs:element name="alinea.hoofdcode"><xs:complexType mixed="true"><xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence><xs:attribute name="eenheid.bouwstof" type="xs:string"/><xs:attribute name="hoev.bouwstof" type="decimalOrEmpty"/><xs:attribute name="aard" type="xs:string"/><xs:attribute name="eenheidwijzigbaar" type="janee"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
  <xs:element name="hoofdcode.invultekst"><xs:complexType mixed="true"><xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence><xs:attribute name="lengte" type="decimalOrEmpty"/><xs:anyAttribute processContents="skip"/></xs:complexType></xs:element>
"""

TYPES = """  <xs:complexType name="part" mixed="true">
    <xs:sequence><xs:any processContents="strict" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:complexType name="text" mixed="true">
    <xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:anyAttribute processContents="skip"/>
  </xs:complexType>
  <xs:complexType name="contractinfo">
    <xs:sequence><xs:any processContents="lax" minOccurs="0" maxOccurs="unbounded"/></xs:sequence>
    <xs:attribute name="tabposities" type="xs:string"/>
  </xs:complexType>
  <xs:simpleType name="decimalOrEmpty"><xs:union memberTypes="xs:decimal"><xs:simpleType><xs:restriction base="xs:string"><xs:length value="0"/></xs:restriction></xs:simpleType></xs:union></xs:simpleType>
  <xs:simpleType name="janee"><xs:restriction base="xs:string"><xs:enumeration value="ja"/><xs:enumeration value="nee"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="itemNumberText"><xs:restriction base="xs:token"><xs:pattern value="[0-9]{1,6}"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="oneDigitText"><xs:restriction base="xs:token"><xs:pattern value="[0-9]"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="twoDigitsText"><xs:restriction base="xs:token"><xs:pattern value="[0-9]{1,2}"/></xs:restriction></xs:simpleType>
  <xs:complexType name="amount"><xs:simpleContent><xs:extension base="decimalOrEmpty"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
  <xs:complexType name="itemNumber"><xs:simpleContent><xs:extension base="itemNumberText"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
  <xs:complexType name="oneDigit"><xs:simpleContent><xs:extension base="oneDigitText"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
  <xs:complexType name="twoDigits"><xs:simpleContent><xs:extension base="twoDigitsText"><xs:anyAttribute processContents="skip"/></xs:extension></xs:simpleContent></xs:complexType>
"""


def words(text):
    return text.split()


def with_suffixes(names):
    out = []
    for n in names:
        out.append(n)
        out.extend(n + s for s in SUFFIXES)
    return out


def schema(version):
    roots = ROOTS + (ROOTS_FROM_171 if version == "1.71" else [])
    typed = {}
    for n in with_suffixes(words(ITEM_NUMBERS)):
        typed[n] = "itemNumber"
    for n in with_suffixes([ONE_DIGIT]):
        typed[n] = "oneDigit"
    for n in with_suffixes(words(TWO_DIGITS)):
        typed[n] = "twoDigits"
    for n in with_suffixes(words(AMOUNTS)):
        typed[n] = "amount"
    text = set(words(TEXT))
    declared = {}
    for n in with_suffixes(words(STRUCTURE)):
        declared.setdefault(n, "part")
    for n in text:
        declared[n] = "text"
    declared.update(typed)
    for n in ["alinea.paragraaf", "col", "alinea.hoofdcode", "hoofdcode.invultekst",
              CATALOGUE_ROOT, "raw.contractinfo", "raw.contractinfo.orig"] + roots:
        declared.pop(n, None)
    for n in CONTRACT_FIELDS:
        declared.pop(n, None)

    root_parts = ["raw.contractinfo", "raw.contractinfo.orig"]
    root_parts += with_suffixes(SUFFIXED_ROOT_PARTS) + PLAIN_ROOT_PARTS
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f"""<!-- RAW XML exchange, format version {version}: a stand-in of our own for the
     standards body's published schema, which cannot be shipped here. Written by
     tools/rsx/make_schemas.py: change the lists there, not this file. Every element the
     readers take and the writers write is declared and an unknown one is refused; item
     numbers and quantities, prices and amounts are typed. Text blocks keep an open
     content. The versions differ where the Parts say so (the call-off order root is 1.71
     only). -->""",
             '<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">', TYPES.rstrip("\n")]
    def root_type(name, extra):
        out = [f'  <xs:complexType name="{name}">',
               '    <xs:choice minOccurs="0" maxOccurs="unbounded">']
        for p in root_parts + extra:
            kind = "contractinfo" if p.startswith("raw.contractinfo") else (
                "text" if p in text else "part")
            out.append(f'      <xs:element name="{p}" type="{kind}"/>')
        out += ['    </xs:choice>',
                '    <xs:anyAttribute namespace="http://www.w3.org/2001/XMLSchema-instance" '
                'processContents="skip"/>',
                '  </xs:complexType>']
        return out
    lines += root_type("root", [])
    # The provisions catalogue holds its chapters directly under the root.
    lines += root_type("catalogue", ["bpl.hoofdstuk0109", "bpl.hoofdstuk1099"])
    for r in roots:
        lines.append(f'  <xs:element name="{r}" type="root"/>')
    lines.append(f'  <xs:element name="{CATALOGUE_ROOT}" type="catalogue"/>')
    lines.append("  <!-- Contract-info fields: text only. -->")
    for n in CONTRACT_FIELDS:
        lines.append(f'  <xs:element name="{n}" type="xs:string"/>')
    lines.append('  <xs:element name="raw.status.concept"><xs:complexType/></xs:element>')
    lines.append(TYPED_TEXT.rstrip("\n"))
    for n in sorted(declared):
        if n == "raw.status.concept":
            continue
        lines.append(f'  <xs:element name="{n}" type="{declared[n]}"/>')
    lines.append("</xs:schema>")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for v in VERSIONS:
        path = os.path.join(root, "rsx", v, "RAWSX.xsd")
        with open(path, "w", encoding="utf-8") as f:
            f.write(schema(v))


if __name__ == "__main__":
    main()
