;;; emacs_dap_check.el --- one dap-mode session on nested.nvx in the current directory  -*- lexical-binding: t -*-
;; Loads snippet.el (the README's), starts the "NUVRA: debug this source" template in the
;; source's buffer and steps; each stop is the active frame's routine and line. Exits 0 when
;; the stops are the expected ones, else 1 with what was seen.

(package-initialize)
(setq dap-auto-configure-features nil)  ; no windows or UI: the session only
(load (expand-file-name "snippet.el"))

(defvar nuvra-stops nil "The (ROUTINE LINE) of each stop, newest first.")
(add-hook 'dap-stack-frame-changed-hook
          (lambda (session)
            (when-let ((frame (dap--debug-session-active-frame session)))
              (push (list (gethash "name" frame) (gethash "line" frame)) nuvra-stops))))

(defun nuvra-wait-for-stop (count)
  "Waits until COUNT stops have been seen, at most ten seconds."
  (let ((deadline (+ (float-time) 10)))
    (while (and (< (length nuvra-stops) count) (< (float-time) deadline))
      (accept-process-output nil 0.05))))

(find-file (expand-file-name "nested.nvx"))
(dap-debug (cdr (assoc "NUVRA: debug this source" dap-debug-template-configurations)))
(nuvra-wait-for-stop 1)
(let ((steps (list #'dap-step-in #'dap-step-in #'dap-next #'dap-next #'dap-step-out)))
  (dolist (step steps)
    (funcall step (dap--cur-session))
    (nuvra-wait-for-stop (1+ (length nuvra-stops)))))
(let ((seen (reverse nuvra-stops))
      (expected '(("start" 9) ("start" 10) ("times10" 15) ("times10" 16) ("times10" 17) ("start" 11))))
  (dap-disconnect (dap--cur-session))
  (if (equal seen expected)
      (progn (message "dap-mode stops: %S" seen) (kill-emacs 0))
    (message "dap-mode stops %S, expected %S" seen expected)
    (kill-emacs 1)))
