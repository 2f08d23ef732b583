#!/usr/bin/env python3
"""Writes the RivovScript token ids and the grammar parser's rule methods.

Reads tokens.table and RivovScript.grammar (notation in the grammar's header) and writes,
into the output folder:
  RivovScriptTokenIds.h     enum of token ids (TK_...)
  RivovScriptTokenTable.inc names and keyword marks, one entry per id
  RivovScriptRuleIds.h      enum of rule ids (RULE_...)
  RivovScriptRuleNames.inc  rule names by id, for diagnostics
  RivovScriptRules.inc      the rule method declarations, included inside the parser class
  RivovScriptRules.cpp      the rule method definitions

Usage: generate_grammar.py TOKENS GRAMMAR OUTDIR
"""
import os
import re
import sys

# Rule ids the parser engine owns: never written in the grammar.
ENGINE_RULES = {116: "StatementList", 211: "Root", 236: "Group", 239: "Token"}
FORM_ARGUMENTS = {"form": "form", "keyword": "NameForm::Keyword", "member": "NameForm::Member"}


class GrammarError(Exception):
    pass


# ---- reading ---------------------------------------------------------------------------

def read_tokens(path):
    tokens = {}  # name -> (id, keyword)
    for number, line in enumerate(open(path, encoding="ascii"), 1):
        line = line.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) not in (2, 3) or (len(line) == 3 and line[2] != "keyword"):
            raise GrammarError(f"{path}:{number}: expected 'id NAME [keyword]'")
        tokens[line[1]] = (int(line[0]), len(line) == 3)
    return tokens


def logical_lines(path):
    """Joins continuation lines (leading blanks) to the line they continue."""
    current = None
    for number, raw in enumerate(open(path, encoding="ascii"), 1):
        text = raw.split("#", 1)[0].rstrip()
        if not text:
            continue
        if raw[0] in " \t":
            if current is None:
                raise GrammarError(f"{path}:{number}: continuation without a line")
            current = (current[0], current[1] + " " + text.strip())
            continue
        if current:
            yield current
        current = (number, text)
    if current:
        yield current


def split_words(production):
    return re.findall(r"[()\[\]{}<>|]|[^\s()\[\]{}<>|]+(?:\(\w+\))?", production)


class Parser:
    """Recursive descent over the words of one production."""

    def __init__(self, words, where):
        self.words, self.at, self.where = words, 0, where

    def fail(self, message):
        raise GrammarError(f"{self.where}: {message}")

    def peek(self):
        return self.words[self.at] if self.at < len(self.words) else None

    def take(self, expected=None):
        word = self.peek()
        if word is None or (expected and word != expected):
            self.fail(f"expected {expected or 'more'}, found {word}")
        self.at += 1
        return word

    def choice(self):
        alternatives = [self.sequence()]
        while self.peek() == "|":
            self.take()
            alternatives.append(self.sequence())
        return alternatives[0] if len(alternatives) == 1 else ("choice", alternatives)

    def sequence(self):
        items = []
        while self.peek() not in (None, "|", ")", "]", "}", ">"):
            item = self.element()
            items.extend(item[1] if item[0] == "seq" else [item])
        if not items:
            self.fail("empty sequence")
        return items[0] if len(items) == 1 else ("seq", items)

    def element(self):
        closers = {"(": ")", "[": "]", "{": "}", "<": ">"}
        kinds = {"[": "opt", "{": "rep", "<": "consume"}
        word = self.take()
        if word in closers:
            inner = self.choice()
            self.take(closers[word])
            return (kinds[word], inner) if word in kinds else inner
        if word.startswith("@"):
            return ("set", word[1:])
        if word == "!keyword":
            return ("keyword",)
        call = re.fullmatch(r"([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*)(?:\((\w+)\))?", word)
        if call:
            return ("call", call.group(1), call.group(2))
        if re.fullmatch(r"[A-Z0-9_$%]+", word):
            return ("token", word)
        self.fail(f"unknown word {word}")


def read_grammar(path, tokens):
    sets, rules = {}, {}  # rules: name -> (id, takes_form, expression)
    for number, line in logical_lines(path):
        where = f"{path}:{number}"
        match = re.fullmatch(r"set (\w+) = (.+)", line)
        if match:
            names = match.group(2).split()
            unknown = [n for n in names if n not in tokens]
            if unknown:
                raise GrammarError(f"{where}: unknown tokens {unknown}")
            sets[match.group(1)] = names
            continue
        match = re.fullmatch(r"(\d+) (\w+)(\(form\))? = (.+)", line)
        if not match:
            raise GrammarError(f"{where}: expected a rule or a set")
        parser = Parser(split_words(match.group(4)), where)
        expression = parser.choice()
        if parser.peek() is not None:
            parser.fail(f"unexpected {parser.peek()}")
        rules[match.group(2)] = (int(match.group(1)), bool(match.group(3)), expression, where)
    check_grammar(sets, rules, tokens)
    return sets, rules


def walk(expression):
    yield expression
    kind = expression[0]
    if kind in ("seq", "choice"):
        for item in expression[1]:
            yield from walk(item)
    elif kind in ("opt", "rep", "consume"):
        yield from walk(expression[1])


def check_grammar(sets, rules, tokens):
    ids = [rule[0] for rule in rules.values()]
    clashes = {i for i in ids if ids.count(i) > 1} | (set(ids) & set(ENGINE_RULES))
    if clashes:
        raise GrammarError(f"rule ids used twice: {sorted(clashes)}")
    for name, (rule_id, takes_form, expression, where) in rules.items():
        for node in walk(expression):
            if node[0] == "token" and node[1] not in tokens:
                raise GrammarError(f"{where}: unknown token {node[1]}")
            if node[0] == "set" and node[1] not in sets:
                raise GrammarError(f"{where}: unknown set {node[1]}")
            if node[0] == "keyword" and not takes_form:
                raise GrammarError(f"{where}: !keyword needs a form-taking rule")
            if node[0] == "call":
                callee = rules.get(node[1])
                if callee is None:
                    raise GrammarError(f"{where}: unknown rule {node[1]}")
                if node[2] and (not callee[1] or node[2] not in FORM_ARGUMENTS):
                    raise GrammarError(f"{where}: bad argument of {node[1]}")
                if node[2] == "form" and not takes_form:
                    raise GrammarError(f"{where}: {name} has no form to pass on")


# ---- first tokens ----------------------------------------------------------------------

ANY = "<any>"  # a rule that may start with any keyword token (!keyword)


def first_sets(sets, rules):
    """For each rule, whether it can match no token, and the tokens it can start with."""
    nullable = {name: False for name in rules}
    first = {name: set() for name in rules}

    def of(node):
        kind = node[0]
        if kind == "token":
            return False, {node[1]}
        if kind == "set":
            return False, set(sets[node[1]])
        if kind == "keyword":
            return False, {ANY}
        if kind == "call":
            return nullable[node[1]], first[node[1]]
        if kind == "seq":
            tokens = set()
            for item in node[1]:
                item_nullable, item_first = of(item)
                tokens |= item_first
                if not item_nullable:
                    return False, tokens
            return True, tokens
        if kind == "choice":
            results = [of(a) for a in node[1]]
            return any(r[0] for r in results), set().union(*(r[1] for r in results))
        if kind in ("opt", "rep"):
            return True, of(node[1])[1]
        if kind == "consume":
            return False, of(node[1])[1]
        raise GrammarError(f"cannot walk {kind}")

    changed = True
    while changed:
        changed = False
        for name, (_, _, expression, _) in rules.items():
            rule_nullable, rule_first = of(expression)
            if rule_nullable != nullable[name] or rule_first != first[name]:
                nullable[name], first[name] = rule_nullable, set(rule_first)
                changed = True
    return nullable, first


def one_token(node, sets, rules):
    """The tokens `node` may take when it always takes exactly one token, else None."""
    kind = node[0]
    if kind == "token":
        return {node[1]}
    if kind == "set":
        return set(sets[node[1]])
    if kind == "choice":
        parts = [one_token(a, sets, rules) for a in node[1]]
        return None if any(p is None for p in parts) else set().union(*parts)
    if kind == "call" and not rules[node[1]][1]:
        return one_token(rules[node[1]][2], sets, rules)
    return None


def leading_tokens(expression, sets, rules):
    """The token sets of a rule's leading elements that each take exactly one token."""
    leads = []
    for item in expression[1] if expression[0] == "seq" else [expression]:
        taken = one_token(item, sets, rules)
        if taken is None:
            break
        leads.append(taken)
    return leads


def always_folds(expression):
    """Whether a rule always ends with exactly one child (one rule call or one-token match,
    or a choice of them), so that its node always folds away and it can do without one."""
    def single(node):
        return node[0] in ("call", "token", "set", "keyword")
    return single(expression) or (expression[0] == "choice" and all(single(a) for a in expression[1]))


# ---- writing ---------------------------------------------------------------------------

def token_enumerator(name):
    return "TK_" + name.replace("%", "PERCENT_").replace("$", "_DOLLAR")


def rule_enumerator(name):
    return "RULE_" + re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).upper()


class Writer:
    def __init__(self, rules):
        self.rules = rules
        self.quick = set()  # rules that start only with known tokens

    def call(self, node):
        name, argument = node[1], node[2]
        if self.rules[name][1]:
            return f"Parse{name}({FORM_ARGUMENTS.get(argument, 'NameForm::Plain')})"
        return f"Parse{name}()"

    def separated_list(self, item, repeat):
        """`X { S X }` with X a plain rule call and S a token or set: a list operation."""
        if item[0] != "call" or self.rules[item[1]][1] or repeat[0] != "rep":
            return None
        inner = repeat[1]
        if inner[0] != "seq" or len(inner[1]) != 2 or inner[1][1] != item:
            return None
        separator = inner[1][0]
        method = f"&CKRVGrammarParser::Parse{item[1]}"
        if separator[0] == "token":
            return f"ParseSeparatedList<{method}>({token_enumerator(separator[1])})"
        if separator[0] == "set":
            return f"ParseRuleSeparatedList<{method}, &CKRVGrammarParser::MatchSet{separator[1]}>()"
        return None

    def sequence(self, items):
        parts, at = [], 0
        while at < len(items):
            listed = self.separated_list(items[at], items[at + 1]) if at + 1 < len(items) else None
            if listed:
                parts.append(listed)
                at += 2
            else:
                parts.append(self.contained(items[at]))
                at += 1
        return " && ".join(parts)

    def raw(self, node):
        """Code for a node whose failure the enclosing node rolls back."""
        if node[0] == "seq":
            return self.sequence(node[1])
        return self.contained(node)

    def contained(self, node):
        """Code for a node that rolls itself back when it fails."""
        kind = node[0]
        if kind == "token":
            return f"MatchToken({token_enumerator(node[1])})"
        if kind == "set":
            return f"MatchSet{node[1]}()"
        if kind == "keyword":
            return "MatchKeywordAsName(form)"
        if kind == "call":
            return self.call(node)
        if kind == "seq":
            listed = self.separated_list(*node[1]) if len(node[1]) == 2 else None
            return listed or f"Group([&] {{ return {self.sequence(node[1])}; }})"
        if kind == "choice":
            return "(" + " || ".join(self.guarded(a) for a in node[1]) + ")"
        if kind == "opt":
            return f"({self.guarded(node[1])} || true)"
        if kind == "rep":
            return f"Repeat([&] {{ return {self.contained(node[1])}; }})"
        if kind == "consume":
            return f"GroupTakingTokens([&] {{ return {self.raw(node[1])}; }})"
        raise GrammarError(f"cannot write {kind}")

    def guarded(self, node):
        """An alternative or an option, which often fails: a rule that starts only with known
        tokens is not called on any other token, where it would fail at once the same way."""
        code = self.contained(node)
        if node[0] == "call" and node[1] in self.quick:
            return f"(StartsWith(kFirst{node[1]}) && {code})"
        return code

    def signature(self, name, qualified):
        prefix = "CKRVGrammarParser::" if qualified else ""
        parameter = "NameForm form" if self.rules[name][1] else ""
        return f"bool {prefix}Parse{name}({parameter})"


GENERATED = "// Generated by generate_grammar.py from {}; do not edit.\n"


def write_if_changed(path, text):
    if os.path.exists(path) and open(path, encoding="ascii").read() == text:
        return
    with open(path, "w", encoding="ascii") as out:
        out.write(text)


def token_files(tokens, source):
    by_id = sorted((tid, name, kw) for name, (tid, kw) in tokens.items())
    ids = [GENERATED.format(source), "#pragma once\n#include <cstdint>\n\n",
           "// RivovScript token ids: fixed numbers, 0 for no token, TK_END_OF_LIST ends id lists.\n",
           "enum TokenId : int32_t {\n  TK_NONE = 0,\n"]
    ids += [f"  {token_enumerator(name)} = {tid},\n" for tid, name, _ in by_id]
    ids.append("  TK_END_OF_LIST = 360,\n};\n")
    table = [GENERATED.format(source)]
    table += [f'{{{tid}, "{name}", {"true" if kw else "false"}}},\n' for tid, name, kw in by_id]
    return "".join(ids), "".join(table)


def rule_files(sets, rules, tokens, source):
    writer = Writer(rules)
    all_rules = sorted([(rid, name) for name, (rid, *_) in rules.items()] +
                       [(rid, name) for rid, name in ENGINE_RULES.items()])
    ids = [GENERATED.format(source), "#pragma once\n#include <cstdint>\n\n",
           "// Rule ids of the RivovScript grammar; parse nodes carry them in ruleId.\n",
           "enum RuleId : int32_t {\n"]
    ids += [f"  {rule_enumerator(name)} = {rid},\n" for rid, name in all_rules]
    ids.append(f"  RULE_ID_LIMIT = {all_rules[-1][0] + 1},  // one past the highest id\n}};\n")
    names = [GENERATED.format(source)] + [f'{{{rid}, "{name}"}},\n' for rid, name in all_rules]

    declarations = [GENERATED.format(source), "// Token sets.\n"]
    declarations += [f"bool MatchSet{name}();\n" for name in sets]
    declarations.append("// Rules.\n")
    declarations += [writer.signature(name, False) + ";\n" for name in rules]

    body = [GENERATED.format(source), '#include "language/rivovscript/GrammarParser.h"\n\n',
            "namespace {\n\n// Token sets of the grammar.\n"]
    for name, members in sets.items():
        listed = ", ".join(token_enumerator(m) for m in members)
        body.append(f"constexpr TokenSet kSet{name} = MakeTokenSet({{{listed}}});\n")
    # A rule that needs a token and can start only with known tokens fails at once on any
    # other token, as its first token match would.
    nullable, first = first_sets(sets, rules)
    quick = {name for name in rules if not nullable[name] and ANY not in first[name]}
    writer.quick = quick
    def token_set(members):
        listed = ", ".join(token_enumerator(t) for t in sorted(members, key=lambda t: tokens[t][0]))
        return f"MakeTokenSet({{{listed}}})"

    body.append("\n// The tokens each rule can start with.\n")
    for name in rules:
        if name in quick:
            body.append(f"constexpr TokenSet kFirst{name} = {token_set(first[name])};\n")
    # A rule whose first elements take one token each fails at once unless the tokens there
    # fit them all, as the first of its token matches that does not fit would.
    leads = {name: leading_tokens(rules[name][2], sets, rules) for name in quick}
    leads = {name: lead for name, lead in leads.items() if len(lead) > 1}
    body.append("\n// The tokens each rule's first elements take, one token each.\n")
    for name, lead in leads.items():
        body.append(f"constexpr TokenSet kLead{name}[] = {{{', '.join(token_set(t) for t in lead)}}};\n")
    body.append("\n}  // namespace\n\n")
    for name in sets:
        body.append(f"bool CKRVGrammarParser::MatchSet{name}() {{ return MatchTokenSet(kSet{name}); }}\n")
    for name, (rid, takes_form, expression, _) in rules.items():
        constant = rule_enumerator(name)
        start_test = ""
        if name in leads:
            start_test = f"  if (!StartsWithTokens(kLead{name})) return false;\n"
        elif name in quick:
            start_test = f"  if (!StartsWith(kFirst{name})) return false;\n"
        if always_folds(expression):
            body.append(f"\n{writer.signature(name, True)} {{\n{start_test}"
                        f"  EnterFoldingRule();\n"
                        f"  return LeaveFoldingRule({writer.raw(expression)});\n}}\n")
        else:
            body.append(f"\n{writer.signature(name, True)} {{\n{start_test}"
                        f"  const GroupMark mark = OpenNode();\n"
                        f"  return FinishRule({writer.raw(expression)}, mark, {constant});\n}}\n")
    return "".join(ids), "".join(names), "".join(declarations), "".join(body)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    tokens_path, grammar_path, out = argv[1:]
    try:
        tokens = read_tokens(tokens_path)
        sets, rules = read_grammar(grammar_path, tokens)
    except GrammarError as error:
        print(f"generate_grammar: {error}", file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    token_ids, token_table = token_files(tokens, os.path.basename(tokens_path))
    rule_ids, rule_names, declarations, definitions = rule_files(sets, rules, tokens, os.path.basename(grammar_path))
    for name, text in (("RivovScriptTokenIds.h", token_ids), ("RivovScriptTokenTable.inc", token_table),
                       ("RivovScriptRuleIds.h", rule_ids), ("RivovScriptRuleNames.inc", rule_names),
                       ("RivovScriptRules.inc", declarations),
                       ("RivovScriptRules.cpp", definitions)):
        write_if_changed(os.path.join(out, name), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
