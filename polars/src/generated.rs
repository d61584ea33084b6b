// Generated from src/catalogue.json by tools/catalogue/expand.py: do not edit.
//! One plugin function per filter, with its output field.

use polars::prelude::*;
use pyo3_polars::derive::polars_expr;

use crate::{filtered, output_field, Arguments, Kwargs, Unwritten};

/// BandPass: HighPass with hpPeriod, then SuperSmoother with lpPeriod: the cycles between the two periods.
fn band_pass_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::band_pass_into(series, arguments.int("hp_period")?, arguments.int("lp_period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn band_pass_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("band_pass", fields, &kwargs, band_pass_call)
}

#[polars_expr(output_type_func_with_kwargs = band_pass_field)]
fn band_pass(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("band_pass", inputs, &kwargs, Unwritten::None, band_pass_call)
}

/// CyberneticOscillator: BandPass divided by its root mean square over the first 100 elements.
fn cybernetic_oscillator_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::cybernetic_oscillator_into(series, arguments.int("hp_period")?, arguments.int("lp_period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn cybernetic_oscillator_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("cybernetic_oscillator", fields, &kwargs, cybernetic_oscillator_call)
}

#[polars_expr(output_type_func_with_kwargs = cybernetic_oscillator_field)]
fn cybernetic_oscillator(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("cybernetic_oscillator", inputs, &kwargs, Unwritten::AllWhenScaleZero, cybernetic_oscillator_call)
}

/// HighPass: Two-pole high-pass filter: the swings shorter than the period; elements 0 to 3 are 0.
fn high_pass_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::high_pass_into(series, arguments.int("period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn high_pass_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("high_pass", fields, &kwargs, high_pass_call)
}

#[polars_expr(output_type_func_with_kwargs = high_pass_field)]
fn high_pass(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("high_pass", inputs, &kwargs, Unwritten::None, high_pass_call)
}

/// LaguerreFilter: UltimateSmoother, then a five-stage Laguerre smoother with feedback gamma.
fn laguerre_filter_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::laguerre_filter_into(series, arguments.float("gamma")?, arguments.int("period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn laguerre_filter_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("laguerre_filter", fields, &kwargs, laguerre_filter_call)
}

#[polars_expr(output_type_func_with_kwargs = laguerre_filter_field)]
fn laguerre_filter(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("laguerre_filter", inputs, &kwargs, Unwritten::First, laguerre_filter_call)
}

/// LaguerreOscillator: UltimateSmoother minus one Laguerre stage of itself, over its root mean square.
fn laguerre_oscillator_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::laguerre_oscillator_into(series, arguments.float("gamma")?, arguments.int("period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn laguerre_oscillator_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("laguerre_oscillator", fields, &kwargs, laguerre_oscillator_call)
}

#[polars_expr(output_type_func_with_kwargs = laguerre_oscillator_field)]
fn laguerre_oscillator(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("laguerre_oscillator", inputs, &kwargs, Unwritten::AllWhenScaleZero, laguerre_oscillator_call)
}

/// OneEuroFilter: Adaptive exponential average whose period, minPeriod plus beta times the size of the smoothed change, grows as the series moves.
fn one_euro_filter_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::one_euro_filter_into(series, arguments.int("min_period")?, arguments.float("beta")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn one_euro_filter_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("one_euro_filter", fields, &kwargs, one_euro_filter_call)
}

#[polars_expr(output_type_func_with_kwargs = one_euro_filter_field)]
fn one_euro_filter(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("one_euro_filter", inputs, &kwargs, Unwritten::First, one_euro_filter_call)
}

/// SuperSmoother: Two-pole low-pass filter; elements 0 and 1 are copies of the input.
fn super_smoother_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::super_smoother_into(series, arguments.int("period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn super_smoother_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("super_smoother", fields, &kwargs, super_smoother_call)
}

#[polars_expr(output_type_func_with_kwargs = super_smoother_field)]
fn super_smoother(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("super_smoother", inputs, &kwargs, Unwritten::None, super_smoother_call)
}

/// UltimateSmoother: Two-pole low-lag smoother; elements 0 to 3 are copies of the input.
fn ultimate_smoother_call(arguments: &Arguments, series: &[f32], output: &mut [f32]) -> PolarsResult<()> {
    seriesfilters::ultimate_smoother_into(series, arguments.int("period")?, arguments.nan, output)
        .map_err(|error| arguments.library(error))
}

fn ultimate_smoother_field(fields: &[Field], kwargs: Kwargs) -> PolarsResult<Field> {
    output_field("ultimate_smoother", fields, &kwargs, ultimate_smoother_call)
}

#[polars_expr(output_type_func_with_kwargs = ultimate_smoother_field)]
fn ultimate_smoother(inputs: &[Series], kwargs: Kwargs) -> PolarsResult<Series> {
    filtered("ultimate_smoother", inputs, &kwargs, Unwritten::None, ultimate_smoother_call)
}
