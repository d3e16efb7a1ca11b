// NVX highlighting, read as the assembler reads a line (and as editors/vim/syntax/nvx.vim shows
// it): a label is the text before the first colon; the keyword is found by the statement's first
// letters without regard to case ("LOADs0,05" is LOAD); then a condition after JUMP, CALL and
// RETURN, INTERRUPT after ENABLE and DISABLE; registers s0 to sF and two-digit hex constants in
// the operands; everything after the first semicolon is a comment.

import { HighlightStyle, StreamLanguage } from "@codemirror/language";
import { tags } from "@lezer/highlight";

const directive = /^(ADDRESS|CONSTANT|PRELOAD)/i;
// Longer keywords before the keywords they begin with; ADD is not the start of ADDRESS.
const mnemonic = /^(LOAD|AND|OR|XOR|ADDCY|ADD(?!RESS)|SUBCY|SUB|SL0|SL1|SLX|SLA|RL|SR0|SR1|SRX|SRA|RR|INPUT|OUTPUT)/i;
const flowMnemonic = /^(JUMP|CALL|RETURN)(?!I)/i;
const interruptMnemonic = /^(RETURNI|ENABLE|DISABLE)/i;
const condition = /^(NZ|NC|Z|C)(?=\s*([,;]|$))/i;
const interruptWord = /^(INTERRUPT|ENABLE|DISABLE)(?![A-Za-z0-9_])/i;
const label = /^[A-Za-z0-9_]+(?=\s*:)/;
const word = /^[A-Za-z0-9_]+/;

// Where the tokenizer stands in a line.
const Phase = { start: 0, keyword: 1, condition: 2, interruptWord: 3, operands: 4 };

function keywordToken(stream, state) {
  if (stream.match(directive)) {
    state.phase = Phase.operands;
    return "processingInstruction";
  }
  if (stream.match(mnemonic)) {
    state.phase = Phase.operands;
    return "keyword";
  }
  if (stream.match(flowMnemonic)) {
    state.phase = Phase.condition;
    return "keyword";
  }
  if (stream.match(interruptMnemonic)) {
    state.phase = Phase.interruptWord;
    return "keyword";
  }
  return null;
}

function operandToken(stream) {
  const text = stream.match(word);
  if (!text) {
    stream.next();
    return null;
  }
  if (/^s[0-9a-f]$/i.test(text[0])) return "variableName";
  if (/^[0-9a-f]{2}$/i.test(text[0])) return "number";
  return null;
}

export const nvxLanguage = StreamLanguage.define({
  name: "nvx",
  startState: () => ({ phase: Phase.start }),
  copyState: (state) => ({ ...state }),
  token(stream, state) {
    if (stream.sol()) state.phase = Phase.start;
    if (stream.eatSpace()) return null;
    if (stream.peek() === ";") {
      stream.skipToEnd();
      return "comment";
    }
    if (stream.peek() === ":") {
      stream.next();
      state.phase = Phase.keyword;
      return "punctuation";
    }
    if (state.phase === Phase.start && stream.match(label)) return "labelName";
    if (state.phase <= Phase.keyword) {
      const token = keywordToken(stream, state);
      if (token) return token;
      state.phase = Phase.operands;
    }
    if (state.phase === Phase.condition) {
      state.phase = Phase.operands;
      if (stream.match(condition)) return "controlKeyword";
    }
    if (state.phase === Phase.interruptWord) {
      state.phase = Phase.operands;
      if (stream.match(interruptWord)) return "keyword";
    }
    return operandToken(stream);
  },
  languageData: { commentTokens: { line: ";" } },
});

export const nvxHighlightStyle = HighlightStyle.define([
  { tag: tags.comment, color: "#5f6b5a", fontStyle: "italic" },
  { tag: tags.labelName, color: "#7a3e9d", fontWeight: "600" },
  { tag: tags.processingInstruction, color: "#9c4a00" },
  { tag: tags.keyword, color: "#1a4fa0", fontWeight: "600" },
  { tag: tags.controlKeyword, color: "#a0285a" },
  { tag: tags.variableName, color: "#00666b" },
  { tag: tags.number, color: "#8a4b00" },
]);
