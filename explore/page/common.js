"use strict";
// What more than one of the page's modules needs.

// The program's name, as a command line the page shows starts.
export const program = "insertion-sort-explore";

// "1 step", "3 steps".
export function plural(count, one, many) {
  return count + " " + (count === 1 ? one : many);
}

// A seed for a new draw, as --seed takes it: any 32-bit number.
export function newSeed() {
  const drawn = new Uint32Array(1);
  crypto.getRandomValues(drawn);
  return drawn[0];
}

// The case values of `shape` are for a sort into `order`, as exam papers
// name them: sorted largest first, values already descending are the best
// case (n - 1 compares), ascending ones the worst (n(n - 1)/2) and random
// ones the average; smallest first, the other way round. "" for the rest.
export function caseOf(shape, order) {
  const smallest = order === "smallest-first";
  const cases = { descending: smallest ? "worst" : "best", ascending: smallest ? "best" : "worst", random: "average" };
  return cases[shape] || "";
}

// Each choice of a shape field says which case its shape is for the order.
export function nameCases(field, order) {
  for (const option of field.options) {
    const kind = caseOf(option.value, order);
    option.textContent = option.value + (kind ? " (" + kind + " case)" : "");
  }
}
