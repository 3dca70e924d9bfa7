"""The public C++ headers report errors one way (docs/architecture.md, "How errors are reported"):
std::optional when there is no answer, a status or a reason in the result when the reason
matters, NaN only for numbers.  This reads every declaration of the headers given and fails on
the forms that rule leaves out:

- a call that throws: a `throw` in a header, or a comment that says a call throws;
- a success flag beside an output: a function returning bool with a parameter it writes
  (a reference or a pointer to non-const);
- a reason handed back through a parameter (std::string* or std::string&), but for the loaders
  that kept that form for their callers (Atlas::open, Atlas::over, TimeZone::load).

    python3 tests/check_error_style.py HEADER...
"""
import re
import sys

# The loaders whose reason comes back through `why`, as their callers (the tool, the Python
# module) take it; each returns the object loaded, or nothing.
KEPT_REASON_PARAMETERS = {"open", "over", "load"}

COMMENT = re.compile(r"//[^\n]*")
THROWS_COMMENT = re.compile(r"//.*\b(Throws|throws)\b(?!.*\bsink\b)")
DECLARATION = re.compile(r"([^;{}]*\([^;{}]*\))\s*(const)?\s*(;|\{|=)", re.S)
NAME = re.compile(r"(\w+)\s*\($")
WRITTEN_PARAMETER = re.compile(r"(?<!const )\b[\w:<>]+\s*[&*]\s*\w*\s*(=[^,]*)?$")


def parameters(declaration):
    inside = declaration[declaration.index("(") + 1:declaration.rindex(")")]
    depth, part, parts = 0, "", []
    for ch in inside:
        depth += ch in "<(" and 1 or (ch in ">)" and -1 or 0)
        if ch == "," and depth == 0:
            parts.append(part.strip())
            part = ""
        else:
            part += ch
    if part.strip():
        parts.append(part.strip())
    return parts


def faults(path):
    text = open(path, encoding="utf-8").read()
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        if THROWS_COMMENT.search(line):
            found.append(f"{path}:{number}: a call documented to throw: {line.strip()}")
    code = COMMENT.sub("", text)
    if re.search(r"\bthrow\b", code):
        found.append(f"{path}: a throw in a public header")
    for match in DECLARATION.finditer(code):
        declaration = " ".join(match.group(1).split())
        head = declaration[:declaration.index("(") + 1]
        named = NAME.search(head)
        if not named or re.search(r"\b(if|for|while|switch|return|sizeof)\s*\($", head):
            continue
        name = named.group(1)
        params = parameters(declaration)
        returns = head[:named.start()]
        if re.search(r"(^|\s)bool\s*$", returns) and any(
                WRITTEN_PARAMETER.search(p) and not p.startswith("const ") for p in params):
            found.append(f"{path}: {name}: a bool result beside a written parameter: {declaration}")
        if name not in KEPT_REASON_PARAMETERS and any(
                re.match(r"std::string\s*[*&]", p) for p in params):
            found.append(f"{path}: {name}: a reason through a parameter: {declaration}")
    return found


def main(paths):
    found = [f for path in paths for f in faults(path)]
    for f in found:
        print(f)
    print(f"{len(paths)} headers, {len(found)} declarations against the rule of errors")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
