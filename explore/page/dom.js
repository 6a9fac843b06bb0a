"use strict";
// The page's elements: found by id, listened to and given their text by id,
// and an SVG one made; and the page's root, <html>.
export const $ = (id) => document.getElementById(id);
export const on = (id, type, listener) => $(id).addEventListener(type, listener);
export const setText = (id, text) => {
  $(id).textContent = text;
};
export const root = document.documentElement;
const SVG = "http://www.w3.org/2000/svg";

// Each attribute of `attributes` set on `element`, as text; gives `element`.
export function setAttributes(element, attributes) {
  for (const key in attributes) {
    element.setAttribute(key, String(attributes[key]));
  }
  return element;
}

export function svgElement(name, attributes, parent) {
  const element = setAttributes(document.createElementNS(SVG, name), attributes);
  if (parent) {
    parent.appendChild(element);
  }
  return element;
}

// Two decimals are finer than a pixel, and keep the bars' paths short.
export const px = (x) => Math.round(x * 100) / 100;
