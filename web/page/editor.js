// The source editor: CodeMirror with line numbers, NVX highlighting and the run's diagnostics at
// their lines; a gutter of breakpoints (a click sets or clears the dot of a line) and the line
// of the debugger's next step highlighted. Tab is left to the page, so the keyboard can leave
// the editor.

import { defaultKeymap, history, historyKeymap } from "@codemirror/commands";
import { syntaxHighlighting } from "@codemirror/language";
import { lintGutter, lintKeymap, setDiagnostics } from "@codemirror/lint";
import { EditorState, RangeSet, StateEffect, StateField } from "@codemirror/state";
import {
  Decoration,
  drawSelection,
  EditorView,
  gutter,
  GutterMarker,
  highlightActiveLine,
  highlightActiveLineGutter,
  keymap,
  lineNumbers,
} from "@codemirror/view";

import { nvxHighlightStyle, nvxLanguage } from "./nvx_language.js";

// Breakpoints: a dot on each line that has one, kept on its line as the text around it changes.
const toggleBreakpoint = StateEffect.define({ map: (position, changes) => changes.mapPos(position) });

const breakpointDot = new (class extends GutterMarker {
  toDOM() {
    return Object.assign(document.createElement("span"), { className: "cm-breakpoint-dot", textContent: "●" });
  }
})();

// Room for a dot in the gutter, before any line has one.
const dotSpacer = new (class extends GutterMarker {
  toDOM() {
    return Object.assign(document.createElement("span"), { textContent: "●" });
  }
})();

const breakpoints = StateField.define({
  create: () => RangeSet.empty,
  update(set, transaction) {
    set = set.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(toggleBreakpoint)) continue;
      const from = transaction.state.doc.lineAt(effect.value).from;
      let present = false;
      set.between(from, from, () => {
        present = true;
      });
      set = present
        ? set.update({ filter: (start) => start !== from })
        : set.update({ add: [breakpointDot.range(from)] });
    }
    return set;
  },
});

function breakpointGutter(onToggle) {
  return gutter({
    class: "cm-breakpoint-gutter",
    markers: (view) => view.state.field(breakpoints),
    initialSpacer: () => dotSpacer,
    domEventHandlers: {
      mousedown(view, line) {
        view.dispatch({ effects: toggleBreakpoint.of(line.from) });
        onToggle();
        return true;
      },
    },
  });
}

// The line of the step that runs next: one line decoration, or none.
const setCurrentLine = StateEffect.define();
const currentLine = StateField.define({
  create: () => Decoration.none,
  update(decorations, transaction) {
    decorations = decorations.map(transaction.changes);
    for (const effect of transaction.effects) {
      if (!effect.is(setCurrentLine)) continue;
      decorations =
        effect.value === null
          ? Decoration.none
          : Decoration.set([
              Decoration.line({ class: "cm-current-step" }).range(transaction.state.doc.line(effect.value).from),
            ]);
    }
    return decorations;
  },
  provide: (field) => EditorView.decorations.from(field),
});

export function createEditor(parent, { text, onRun, onChange, onBreakpoints = () => {} }) {
  const run = () => {
    onRun();
    return true;
  };
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [
        breakpoints,
        currentLine,
        breakpointGutter(() => onBreakpoints()),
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
        EditorView.editorAttributes.of({ "aria-describedby": "editor-hint" }),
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
    // The numbers of the lines with a breakpoint, ascending.
    breakpointLines() {
      const lines = [];
      const { doc } = view.state;
      view.state.field(breakpoints).between(0, doc.length, (from) => {
        lines.push(doc.lineAt(from).number);
      });
      return lines;
    },
    // Highlights the line (counted from 1), or none for null.
    showCurrentLine(number) {
      const line = number === null ? null : Math.min(Math.max(number, 1), view.state.doc.lines);
      const effects = [setCurrentLine.of(line)];
      if (line !== null) effects.push(EditorView.scrollIntoView(view.state.doc.line(line).from, { y: "nearest" }));
      view.dispatch({ effects });
    },
    goToLine(number) {
      const line = view.state.doc.line(Math.min(Math.max(number, 1), view.state.doc.lines));
      view.dispatch({ selection: { anchor: line.from }, scrollIntoView: true });
      view.focus();
    },
  };
}
