"use strict";
// The page's elements: found by id, and an SVG one made.
export const $ = (id) => document.getElementById(id);
const SVG = "http://www.w3.org/2000/svg";

export function svgElement(name, attributes, parent) {
  const element = document.createElementNS(SVG, name);
  for (const key in attributes) {
    element.setAttribute(key, String(attributes[key]));
  }
  if (parent) {
    parent.appendChild(element);
  }
  return element;
}

// Two decimals are finer than a pixel, and keep the bars' paths short.
export const px = (x) => Math.round(x * 100) / 100;
