#!/usr/bin/env python3
# Writes src/core/PreparoOcioso_Textos.cpp: the statements of bench_demo's first import, as it ran
# them, in the order it first ran them. Run again when the import's statements change:
#   VS_DEMO_SQL_TEXTS=/tmp/textos.txt build/bench/demo/bench_demo 2 0
#   bench/demo/preparo_ocioso.py /tmp/textos.txt > src/core/PreparoOcioso_Textos.cpp
# Left out: what is made ready by nothing (LOCK TABLE, COMMIT, transactions, procedure calls) and
# texts that list one bind per item (IN (:M1, :M2 ...)), which differ with the document.
import re
import sys

KINDS = {'Q', 'K', 'E', 'C'}


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            out.append({'\\': '\\', 'n': '\n', 'r': '\r', 't': '\t'}[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def literal(text):
    body = text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\r', '\\r').replace('\t', '\\t')
    return '    "' + body + '",'


imports, seen, texts = 0, set(), []
with open(sys.argv[1], encoding='utf-8') as f:
    for line in f:
        kind, _, text = line.rstrip('\n').partition('\t')
        if kind == '#':
            imports += 1
            continue
        if imports != 1 or kind not in KINDS:
            continue
        sql = unescape(text)
        head = sql.lstrip().upper()
        if head.startswith('LOCK TABLE') or head in ('COMMIT', 'ROLLBACK') or re.search(r':M1\s*,', sql, re.I):
            continue
        if sql not in seen:
            seen.add(sql)
            texts.append(sql)

print('// The statements of the supplier\'s NF-e import as it first runs them, byte for byte, in that order')
print('// (written by bench/demo/preparo_ocioso.py from bench_demo\'s first import; see PreparoOcioso.h).')
print('#include <cstddef>')
print()
print('extern const char* const kTextosPreparoOcioso[];')
print('extern const std::size_t kQuantidadeTextosPreparoOcioso;')
print()
print('// clang-format off')
print('const char* const kTextosPreparoOcioso[] = {')
for t in texts:
    print(literal(t))
print('};')
print('// clang-format on')
print('const std::size_t kQuantidadeTextosPreparoOcioso = sizeof(kTextosPreparoOcioso) / sizeof(kTextosPreparoOcioso[0]);')
