"use strict";
// The words of the page's texts that more than one of its modules builds:
// the signs, the program's templates filled in, the order's words.
export const MINUS = "\u2212";
export const NONE = "\u2014";

export function fill(template, fields) {
  return template.replace(/\{(pass|held|other|position)\}/g, (_, name) => String(fields[name]));
}

export function listingOf(array) {
  let text = "";
  for (let k = 0; k < array.length; ++k) {
    text += array[k] + ", ";
  }
  return text;
}

// The words that follow the order: largest first, a held value passes the
// smaller values and stops at a larger one.
export function orderWords(order) {
  const smallest = order === "smallest-first";
  return {
    name: smallest ? "smallest first" : "largest first",
    passes: smallest ? "larger" : "smaller",
    stops: smallest ? "smaller" : "larger",
    sign: smallest ? MINUS + "1" : "1",
    // What compare(key, other) gives when the loop stops at a value that is not equal.
    stopSign: smallest ? "1" : MINUS + "1",
    than: smallest ? "less" : "greater",
    best: smallest ? "ascending" : "descending",
    worst: smallest ? "descending" : "ascending",
    about: smallest ? "non-decreasing order (smallest first)" : "non-increasing order (largest first)",
  };
}
