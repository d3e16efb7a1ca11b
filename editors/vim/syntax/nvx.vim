" Vim syntax file
" Language:	NVX, the assembly language of the NUVRA processor (nuvrasm)
"
" Keywords, registers, conditions and hex digits are read without regard to case, labels with
" it. A keyword is recognised by the first letters of a statement, as the assembler reads it:
" "LOADs0,05" is LOAD, and "ORG" is OR followed by operands.

if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syn case ignore

" Constants, ports and addresses: exactly two hex digits.
syn match nvxNumber "\<\x\x\>"

" Registers s0 to sF, also inside the brackets of a port register.
syn match nvxRegister "\<s\x\>"

" The keyword begins the statement: at the start of the line or after the label's colon.
" Longer keywords come before the keywords they begin with, and ADD is not the start of ADDRESS.
syn match nvxDirective "\%(\%(^\|:\)\s*\)\@<=\%(ADDRESS\|CONSTANT\|PRELOAD\)"
syn match nvxMnemonic "\%(\%(^\|:\)\s*\)\@<=\%(LOAD\|AND\|OR\|XOR\|ADDCY\|ADD\%(RESS\)\@!\|SUBCY\|SUB\|SL0\|SL1\|SLX\|SLA\|RL\|SR0\|SR1\|SRX\|SRA\|RR\|INPUT\|OUTPUT\)"
syn match nvxMnemonic "\%(\%(^\|:\)\s*\)\@<=\%(JUMP\|CALL\|RETURN\)\%(I\)\@!" nextgroup=nvxCondition skipwhite
syn match nvxMnemonic "\%(\%(^\|:\)\s*\)\@<=RETURNI" nextgroup=nvxInterruptWord skipwhite
syn match nvxMnemonic "\%(\%(^\|:\)\s*\)\@<=\%(ENABLE\|DISABLE\)" nextgroup=nvxInterruptWord skipwhite

" The condition of JUMP, CALL and RETURN, followed by the comma or ending the statement.
syn match nvxCondition "\%(NZ\|NC\|Z\|C\)\ze\s*\%([,;]\|$\)" contained
" INTERRUPT after ENABLE and DISABLE, ENABLE and DISABLE after RETURNI.
syn match nvxInterruptWord "\%(INTERRUPT\|ENABLE\|DISABLE\)\>" contained

syn case match

" A label is the text before the first colon of a line: letters, digits and underscores.
syn match nvxLabel "^\s*\zs[A-Za-z0-9_]\+\ze\s*:"

" Everything after the first semicolon.
syn match nvxComment ";.*$" contains=@Spell

hi def link nvxComment       Comment
hi def link nvxLabel         Label
hi def link nvxDirective     PreProc
hi def link nvxMnemonic      Statement
hi def link nvxCondition     Conditional
hi def link nvxInterruptWord Statement
hi def link nvxRegister      Identifier
hi def link nvxNumber        Number

let b:current_syntax = "nvx"

let &cpo = s:cpo_save
unlet s:cpo_save
