// The source editor: CodeMirror with line numbers, NVX highlighting and the run's diagnostics at
// their lines. Tab is left to the page, so the keyboard can leave the editor.

import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { syntaxHighlighting } from "@codemirror/language";
import { lintGutter, lintKeymap, setDiagnostics } from "@codemirror/lint";
import { EditorState } from "@codemirror/state";
import {
  drawSelection,
  EditorView,
  highlightActiveLine,
  highlightActiveLineGutter,
  keymap,
  lineNumbers,
} from "@codemirror/view";

import { nvxHighlightStyle, nvxLanguage } from "./nvx_language.js";

export function createEditor(parent, { text, onRun, onChange }) {
  const run = () => {
    onRun();
    return true;
  };
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        highlightActiveLine(),
        drawSelection(),
        history(),
        nvxLanguage,
        syntaxHighlighting(nvxHighlightStyle),
        lintGutter(),
        keymap.of([
          { key: "Ctrl-Enter", run },
          { key: "Mod-Enter", run },
          ...defaultKeymap,
          ...historyKeymap,
          ...lintKeymap,
        ]),
        EditorView.contentAttributes.of({ "aria-label": "NVX source", spellcheck: "false" }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) onChange();
        }),
      ],
    }),
  });

  return {
    view,
    text: () => view.state.doc.toString(),
    setText(newText) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: newText } });
    },
    // `diagnostics` as parseDiagnostics gives them: each error and warning marks its line, a
    // note joins the mark before it; those naming no line are not marked.
    mark(diagnostics) {
      const { doc } = view.state;
      const marks = [];
      for (const d of diagnostics) {
        if (d.line === null) continue;
        if (d.severity === "note") {
          if (marks.length > 0) marks[marks.length - 1].message += `\nnote: ${d.message}`;
          continue;
        }
        const line = doc.line(Math.min(Math.max(d.line, 1), doc.lines));
        marks.push({ from: line.from, to: line.to, severity: d.severity, message: d.message });
      }
      view.dispatch(setDiagnostics(view.state, marks));
    },
    goToLine(number) {
      const line = view.state.doc.line(Math.min(Math.max(number, 1), view.state.doc.lines));
      view.dispatch({ selection: { anchor: line.from }, scrollIntoView: true });
      view.focus();
    },
  };
}
